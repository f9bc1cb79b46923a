/*
 * Gives the type registry the front end's component classes, one add for each.
 */
#include "engine/core/type_registry.h"
#include "game/frontend/back_key.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/car_select.h"
#include "game/frontend/car_selection.h"
#include "game/frontend/color_loader.h"
#include "game/frontend/color_picker.h"
#include "game/frontend/garage_menu.h"
#include "game/frontend/image_loader.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_select.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/plate_loader.h"
#include "game/frontend/reward_listener.h"
#include "game/frontend/ring_sport.h"
#include "game/frontend/splash_script.h"
#include "game/frontend/turntable.h"
#include "game/frontend/vehicle_names.h"
#include "game/frontend/settings.h"
#include "game/frontend/settings_loader.h"

// LevelGrid has no line here because it is abstract: progressKey and buttonCap are pure virtual,
// so only the three grids derived from it can be created. Some headers hold several components, as
// main_menu.h does with MainMenu, ReadTotalCoins and GameAdsLinks, so the includes do not match
// the lines below one for one. A new component needs its header included above as well as its own
// add.
void registerFrontendTypes(bp::TypeRegistry& types) {
  types.add<SplashScript>();
  types.add<SplashLoading>();
  types.add<MainMenuScript>();
  types.add<MainMenu>();
  types.add<ReadTotalCoins>();
  types.add<GameAdsLinks>();
  types.add<LevelSelection>();
  types.add<LevelCity>();
  types.add<ModeSelection>();
  types.add<LevelSelect>();
  types.add<BackKey>();
  types.add<CarSelection>();
  types.add<CarSelect>();
  types.add<ColorPicker>();
  types.add<ColorLoader>();
  types.add<RingSport>();
  types.add<CarRings>();
  types.add<PlateLoader>();
  types.add<ImageLoader>();
  types.add<Turntable>();
  types.add<RewardListener>();
  types.add<GarageMenu>();
  types.add<VehicleNames>();
  types.add<Settings>();
  types.add<SettingsLoader>();
}

#include "engine/core/type_registry.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/car_select.h"
#include "game/frontend/car_selection.h"
#include "game/frontend/color_loader.h"
#include "game/frontend/color_picker.h"
#include "game/frontend/garage_menu.h"
#include "game/frontend/image_loader.h"
#include "game/frontend/placeholder_menu.h"
#include "game/frontend/plate_loader.h"
#include "game/frontend/reward_listener.h"
#include "game/frontend/ring_sport.h"
#include "game/frontend/turntable.h"
#include "game/frontend/vehicle_names.h"

void registerFrontendTypes(bp::TypeRegistry& types) {
  types.add<PlaceholderMenu>();
  types.add<PlaceholderParkingMode>();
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
}

#include "engine/core/type_registry.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/car_select.h"
#include "game/frontend/car_selection.h"
#include "game/frontend/color_loader.h"
#include "game/frontend/color_picker.h"
#include "game/frontend/placeholder_menu.h"
#include "game/frontend/ring_sport.h"

void registerFrontendTypes(bp::TypeRegistry& types) {
  types.add<PlaceholderMenu>();
  types.add<PlaceholderParkingMode>();
  types.add<CarSelection>();
  types.add<CarSelect>();
  types.add<ColorPicker>();
  types.add<ColorLoader>();
  types.add<RingSport>();
  types.add<CarRings>();
}

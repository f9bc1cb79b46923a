#include "engine/core/type_registry.h"
#include "game/frontend/placeholder_menu.h"

void registerFrontendTypes(bp::TypeRegistry& types) {
  types.add<PlaceholderMenu>();
  types.add<PlaceholderParkingMode>();
}

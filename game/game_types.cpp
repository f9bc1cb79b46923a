/*
 * Gathers the registration functions of the game's folders into one call. They are declared here
 * by hand, so a new folder needs both a declaration and a call; without the call its types never
 * reach the registry this way.
 */
#include "game/game_types.h"

#include "engine/core/type_registry.h"

// Each game folder registers its own components in <folder>/<folder>_types.cpp.
void registerStateTypes(bp::TypeRegistry& types);
void registerAdsTypes(bp::TypeRegistry& types);
void registerLevelTypes(bp::TypeRegistry& types);
void registerVehicleTypes(bp::TypeRegistry& types);
void registerCameraTypes(bp::TypeRegistry& types);
void registerControlsTypes(bp::TypeRegistry& types);
void registerFrontendTypes(bp::TypeRegistry& types);
void registerSceneryTypes(bp::TypeRegistry& types);

void registerGameTypes(bp::TypeRegistry& types) {
  registerStateTypes(types);
  registerAdsTypes(types);
  registerLevelTypes(types);
  registerVehicleTypes(types);
  registerCameraTypes(types);
  registerControlsTypes(types);
  registerFrontendTypes(types);
  registerSceneryTypes(types);
}

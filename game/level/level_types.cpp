#include "engine/core/type_registry.h"
#include "game/level/parking_level.h"

void registerLevelTypes(bp::TypeRegistry& types) {
  types.add<ParkingManager>();
  types.add<ParkingCity>();
}

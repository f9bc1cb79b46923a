#include "engine/core/type_registry.h"

void registerVehicleTypes(bp::TypeRegistry& types) { (void)types; }

#include "engine/core/type_registry.h"

void registerControlsTypes(bp::TypeRegistry& types) { (void)types; }

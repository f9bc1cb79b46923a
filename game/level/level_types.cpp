#include "engine/core/type_registry.h"

void registerLevelTypes(bp::TypeRegistry& types) { (void)types; }

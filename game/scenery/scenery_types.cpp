#include "engine/core/type_registry.h"

void registerSceneryTypes(bp::TypeRegistry& types) { (void)types; }

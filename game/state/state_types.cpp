#include "engine/core/type_registry.h"

void registerStateTypes(bp::TypeRegistry& types) { (void)types; }

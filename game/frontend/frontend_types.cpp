#include "engine/core/type_registry.h"

void registerFrontendTypes(bp::TypeRegistry& types) { (void)types; }

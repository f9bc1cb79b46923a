#include "engine/core/type_registry.h"

void registerCameraTypes(bp::TypeRegistry& types) { (void)types; }

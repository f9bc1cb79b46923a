#include "engine/core/type_registry.h"

void registerAdsTypes(bp::TypeRegistry& types) { (void)types; }

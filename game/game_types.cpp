#include "game/game_types.h"

#include "engine/core/type_registry.h"

void registerGameTypes(bp::TypeRegistry& types) { (void)types; }

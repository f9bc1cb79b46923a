/*
 * Adds MainUtility, the one type listed here, to the caller's registry.
 */
#include "engine/core/type_registry.h"
#include "game/state/main_utility.h"

void registerStateTypes(bp::TypeRegistry& types) { types.add<MainUtility>(); }

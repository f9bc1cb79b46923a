#pragma once
// Leaving a screen (or the game): the loading overlay goes up and the next scene is asked for. A name that is
// no scene is logged by the scene manager and nothing else happens, so the player stays on a
// working screen instead of behind an overlay that never goes away.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

// True when the scene exists and its load was asked for.
bool loadSceneBehind(bp::Engine& engine, const bp::Ref<bp::SceneObject>& loading, const std::string& name);

// Quits the game the platform's way: the saved state is written to disk first.
void quitGame(bp::Engine& engine);

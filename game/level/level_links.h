#pragma once
// Lookups and scene changes that the gameplay panels share.

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/state/saved_keys.h"

// The first object with `tag` in the active scene, hidden ones included (the guide arrow may
// already have been hidden by another panel when it is looked up).
bp::SceneObject* findTaggedEvenHidden(bp::Engine& engine, std::string_view tag);
// The level being played, by its scene and level object ("GamePlay/Level6"); the scene's name
// alone where no level manager is shown.
std::string currentLevelName(bp::Engine& engine);
// Loads the active scene again by its name.
void reloadScene(bp::Engine& engine);
// Adds `delta` to a stored level index, which never goes below 0 (nor wraps).
void addToLevelIndex(bp::Engine& engine, const keys::IntKey& key, int delta);

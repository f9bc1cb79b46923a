#pragma once
// One headless engine per fuzzing process, with the game's types and assets, a store in memory
// and its log kept quiet: inputs run one after another in it.

#include "engine/core/engine.h"

namespace bp::fuzz {

Engine& engine();

}  // namespace bp::fuzz

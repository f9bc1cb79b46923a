#pragma once
// One headless engine per fuzzing process, with the game's types and assets, a store in memory
// and its log kept quiet: inputs run one after another in it.

#include <filesystem>

#include "engine/core/engine.h"

namespace bp::fuzz {

Engine& engine();

// A folder of this process's own for the files a harness writes, memory-backed where there is
// such a folder (a disk would make the syncs slow); removed when the process ends.
const std::filesystem::path& scratchFolder();

}  // namespace bp::fuzz

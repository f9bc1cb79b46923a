#pragma once
// The world's models: props the levels place (cone, barrier, bollard, wall block, the roller door
// and its frame) under models/props/, and the surroundings (fence panel, street lamps, trees,
// buildings with textured facades, a multi-storey car park) under models/world/. Buildings embed
// their facade picture, read from the textures already made into `texturesDir`.

#include <string>

namespace art {

void makeWorldModels(const std::string& modelsDir, const std::string& texturesDir);

}  // namespace art

#pragma once
// The world's tiling textures: asphalt, grass, paving slabs, concrete, and two building facades
// (one storey each, repeated up a building by its uv).

#include <string>

namespace art {

void makeTextures(const std::string& dir);

}  // namespace art

#pragma once
// What stands over and beyond the levels: a tower crane (its mast, and the jib that slews on
// top of it as a model of its own), a wind turbine (its tower, and the rotor that turns about its
// own X axis), a ring of clouds that turns with the sky, a parked police car to carry the flashing
// light bar, and the street lamps' night dressing (a
// light-shaft cone as a mesh file, its gradient and the flare's glow as textures). Kept to a few
// hundred vertices and one or two materials each: they stand in every frame of the city levels.

#include <string>

namespace art {

// Models under `modelsDir`/world, the shaft mesh under `meshesDir`, the two pictures under
// `texturesDir`.
void makeSkylineModels(const std::string& modelsDir, const std::string& meshesDir, const std::string& texturesDir);

}  // namespace art

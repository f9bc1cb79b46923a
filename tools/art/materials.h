#pragma once
// The shared surface library of the generated models, values from the art reference: colours
// written as sRGB hex (as an artist picks them) and stored linear, as glTF wants.

#include <string>

#include "tools/art/model.h"

namespace art {

vec3 srgbToLinear(vec3 c);
vec4 linearHex(const char* hex, float alpha = 1.0f);

Material paint(const std::string& name, const char* hex, float roughness = 0.32f, float metallic = 0.0f);
Material matte(const std::string& name, const char* hex, float roughness = 0.85f);
Material metal(const std::string& name, const char* hex, float roughness = 0.3f);
Material glass(const std::string& name, const char* tintHex = "#1A2228", float alpha = 0.28f);
// A lamp lens: dark when off; `lit` gives the glowing copy drawn while the lamp is on.
Material lens(const std::string& name, const char* hex, bool lit);

}  // namespace art

/*
 * Turns sRGB hex colours into the Material values of the generated models. Each helper goes
 * through paint and then changes only what sets its surface apart. Colours are made linear on the
 * way, while alpha is passed on as given.
 */
#include "tools/art/materials.h"

#include <cmath>

#include "tools/art/raster.h"

namespace art {

vec3 srgbToLinear(vec3 c) {
  vec3 out;
  // The curve applies to each channel alone: 0.5 becomes about 0.214.
  for (int i = 0; i < 3; ++i)
    out[i] = c[i] <= 0.04045f ? c[i] / 12.92f : std::pow((c[i] + 0.055f) / 1.055f, 2.4f);
  return out;
}

vec4 linearHex(const char* h, float alpha) { return vec4(srgbToLinear(vec3(hex(h))), alpha); }

Material paint(const std::string& name, const char* h, float roughness, float metallic) {
  Material m;
  m.name = name;
  m.baseColor = linearHex(h);
  m.roughness = roughness;
  m.metallic = metallic;
  return m;
}

Material matte(const std::string& name, const char* h, float roughness) { return paint(name, h, roughness, 0); }

Material metal(const std::string& name, const char* h, float roughness) { return paint(name, h, roughness, 1); }

Material glass(const std::string& name, const char* tint, float alpha) {
  Material m = paint(name, tint, 0.05f, 0);
  m.baseColor.w = alpha;
  m.blend = true;
  m.doubleSided = true;
  return m;
}

Material lens(const std::string& name, const char* h, bool lit) {
  Material m = paint(name, h, 0.15f, 0);
  // When lit, the colour moves to the emissive part and the base turns white; otherwise the linear
  // colour is cut to 45%.
  if (lit) {
    m.emissive = vec3(linearHex(h));
    m.baseColor = vec4(1);
  } else {
    m.baseColor = vec4(vec3(m.baseColor) * 0.45f, 1);
  }
  return m;
}

}  // namespace art

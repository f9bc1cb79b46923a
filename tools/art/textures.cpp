#include "tools/art/textures.h"

#include <algorithm>
#include <cmath>

#include "tools/art/raster.h"

namespace art {
namespace {

// Albedos from the art reference, as sRGB picture values: fresh to worn asphalt 0.05-0.12,
// concrete 0.3-0.4, grass 0.15-0.25 (green), brick and render for the facades.

// Asphalt: fine aggregate over broad worn patches. Tiles every 512 px (4 m).
void asphalt(const std::string& dir) {
  const int n = 512;
  Raster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const vec2 p{float(x), float(y)};
      const float broad = fbm(p, 128, 4, 3, 11);
      const float grain = valueNoise(p, 2, 256, 12);
      const uint32_t h = hash(uint32_t(x), uint32_t(y), 13);
      float v = 0.27f + 0.06f * (broad - 0.5f) + 0.05f * (grain - 0.5f);
      if ((h & 63u) == 0) v += 0.09f;  // light stones
      if ((h & 127u) == 1) v -= 0.06f;
      r.at(x, y) = vec4(v * 0.98f, v * 0.99f, v * 1.02f, 1);
    }
  r.savePng(dir + "/asphalt.png");
}

// Grass: blades as short streaks over mottled greens. 256 px tile (2 m).
void grass(const std::string& dir) {
  const int n = 256;
  Raster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const vec2 p{float(x), float(y)};
      const float m = fbm(p, 64, 4, 3, 31);
      const float blade = valueNoise(vec2(p.x * 3, p.y * 0.6f), 3, 256, 32);
      const vec3 dark(0.2f, 0.33f, 0.12f), light(0.38f, 0.52f, 0.2f), dry(0.5f, 0.5f, 0.25f);
      vec3 c = glm::mix(dark, light, std::clamp(m * 0.7f + blade * 0.5f - 0.1f, 0.0f, 1.0f));
      c = glm::mix(c, dry, std::max(0.0f, m - 0.7f) * 1.2f);
      r.at(x, y) = vec4(c, 1);
    }
  r.savePng(dir + "/grass.png");
}

// Paving slabs, 0.5 m square with dark joints: 256 px tile (2 m, 4 x 4 slabs).
void paving(const std::string& dir) {
  const int n = 256;
  Raster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const vec2 p{float(x), float(y)};
      const int sx = x / 64, sy = y / 64;
      const float slab = float(hash(uint32_t(sx), uint32_t(sy), 41) & 255u) / 255.0f;
      float v = 0.58f + 0.05f * (slab - 0.5f) + 0.06f * (fbm(p, 16, 16, 2, 42) - 0.5f);
      if (x % 64 < 2 || y % 64 < 2) v *= 0.65f;
      r.at(x, y) = vec4(v, v * 0.98f, v * 0.95f, 1);
    }
  r.savePng(dir + "/paving.png");
}

// Concrete: smooth with faint form lines, for kerbs, walls and the car park.
void concrete(const std::string& dir) {
  const int n = 256;
  Raster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const vec2 p{float(x), float(y)};
      float v = 0.62f + 0.08f * (fbm(p, 64, 4, 4, 51) - 0.5f) + 0.03f * (valueNoise(p, 2, 128, 52) - 0.5f);
      if (y % 128 < 1) v *= 0.85f;
      r.at(x, y) = vec4(v, v * 0.985f, v * 0.96f, 1);
    }
  r.savePng(dir + "/concrete.png");
}

// A storey of an office front, 4 m wide x 3.5 m: a band of glass between render, with mullions.
void facadeOffice(const std::string& dir) {
  const int w = 128, h = 112;
  Raster r(w, h, hex("#B8B2A6"));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r.at(x, y) = vec4(vec3(r.at(x, y)) * (0.95f + 0.08f * fbm(vec2(float(x), float(y)), 16, 8, 2, 61)), 1);
  const Sdf glassBand = sdf::roundedRect(vec2(64, 56), vec2(60, 34), 1);
  r.fill(glassBand, [](vec2 p) { return glm::mix(hex("#6C8CA8"), hex("#27384A"), p.y / 112.0f); });
  for (int i = 0; i <= 4; ++i) r.fill(sdf::roundedRect(vec2(4.0f + 30.0f * float(i), 56), vec2(1.5f, 34), 0), hex("#3A3F44"));
  r.fill(sdf::roundedRect(vec2(64, 91), vec2(62, 1.5f), 0), hex("#8E887C"));
  r.savePng(dir + "/facade_office.png");
}

// A storey of a brick block of flats, 4 m x 3 m: two windows with sills.
void facadeBrick(const std::string& dir) {
  const int w = 128, h = 96;
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int row = y / 6, off = (row % 2) * 6;
      const int bx = (x + off) / 12;
      const float b = float(hash(uint32_t(bx), uint32_t(row), 71) & 255u) / 255.0f;
      vec3 c = glm::mix(hex("#8A4A34"), hex("#A55E42"), b);
      if (y % 6 == 0 || (x + off) % 12 == 0) c = vec3(hex("#BDB4A4"));
      r.at(x, y) = vec4(c, 1);
    }
  for (float cx : {34.0f, 94.0f}) {
    r.fill(sdf::roundedRect(vec2(cx, 44), vec2(17, 24), 1), hex("#E8E4DC"));
    r.fill(sdf::roundedRect(vec2(cx, 44), vec2(14, 21), 0), [](vec2 p) { return glm::mix(hex("#8AA4BC"), hex("#2C3A48"), (p.y - 20) / 48); });
    r.fill(sdf::roundedRect(vec2(cx, 44), vec2(1.2f, 21), 0), hex("#E8E4DC"));
    r.fill(sdf::roundedRect(vec2(cx, 70), vec2(19, 2), 0), hex("#D8D2C6"));
  }
  r.savePng(dir + "/facade_brick.png");
}

}  // namespace

void makeTextures(const std::string& dir) {
  asphalt(dir);
  grass(dir);
  paving(dir);
  concrete(dir);
  facadeOffice(dir);
  facadeBrick(dir);
}

}  // namespace art

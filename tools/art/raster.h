#pragma once
// A small vector painter for icons and textures: shapes are signed distance functions in pixel
// units (negative inside), painted with one pixel of anti-aliasing and blended "over" what is
// already there. Noise is a seeded integer hash, so every texture comes out the same each run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace art {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Signed distance from a point (pixels, y down from the top-left) to a shape.
using Sdf = std::function<float(vec2)>;

namespace sdf {
Sdf circle(vec2 c, float r);
Sdf roundedRect(vec2 c, vec2 half, float radius);
Sdf segment(vec2 a, vec2 b, float halfWidth);  // a capsule
Sdf polygon(std::vector<vec2> points);         // any simple polygon
Sdf ring(vec2 c, float r, float halfWidth);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);  // a without b
Sdf intersect(Sdf a, Sdf b);
Sdf star(vec2 c, float outer, float inner, int points = 5);
}  // namespace sdf

class Raster {
 public:
  Raster(int w, int h, vec4 fill = vec4(0));
  int width() const { return w_; }
  int height() const { return h_; }
  vec4& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
  const vec4& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }

  // Paints `colour` (straight alpha) where the shape is, softened by `soft` pixels at the edge.
  void fill(const Sdf& shape, vec4 colour, float soft = 1.0f);
  // Like fill, with the colour taken per pixel.
  void fill(const Sdf& shape, const std::function<vec4(vec2)>& colour, float soft = 1.0f);
  void stroke(const Sdf& shape, float halfWidth, vec4 colour) {
    fill([shape, halfWidth](vec2 p) { return std::abs(shape(p)) - halfWidth; }, colour);
  }
  // Drop shadow: the shape blurred by `blur` pixels, offset, under what is painted next.
  void shadow(const Sdf& shape, vec2 offset, float blur, float alpha);

  // 8-bit straight-alpha RGBA, rows from the top; colours are sRGB-encoded as given.
  std::vector<uint8_t> rgba8() const;
  void savePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<vec4> px_;
};

// Value noise in [0, 1] on a grid of `cell` pixels, tiling every `period` cells; fbm adds octaves.
float valueNoise(vec2 p, float cell, int period, uint32_t seed);
float fbm(vec2 p, float cell, int period, int octaves, uint32_t seed);
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed);
vec4 hex(const char* rgb, float alpha = 1.0f);  // "#RRGGBB"

}  // namespace art

/*
 * Builds shapes as closures that return a signed distance, and turns that distance into pixel
 * coverage when painting. Shapes nest by capturing one another, and every painting call ends in
 * the per-pixel fill, which blends into the float buffer; values are clamped to bytes only on
 * export. The noise functions stand apart and depend on their arguments alone.
 */
#include "tools/art/raster.h"

#include <algorithm>
#include <cmath>

#include "tools/art/png_file.h"

namespace art {

namespace sdf {

Sdf circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) - r; };
}

Sdf roundedRect(vec2 c, vec2 half, float radius) {
  return [=](vec2 p) {
    // Shrinks the box by the radius, then takes the radius off the distance. At the centre of a 17
    // x 24 half-size box with radius 1, q is (-16, -23) and the result -17, the distance to the
    // nearest side.
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf segment(vec2 a, vec2 b, float halfWidth) {
  return [=](vec2 p) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
  };
}

Sdf polygon(std::vector<vec2> v) {
  return [v](vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const vec2 e = v[j] - v[i], w = p - v[i];
      const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossed by a ray from p flips the sign, in either winding. The half-open test on
      // y counts a vertex shared by two edges once.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf ring(vec2 c, float r, float halfWidth) {
  return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; };
}

Sdf unite(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), b(p)); };
}

Sdf star(vec2 c, float outer, float inner, int points) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = float(i) * 3.14159265f / float(points) - 3.14159265f / 2;
    const float r = (i % 2) ? inner : outer;
    v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
  }
  return polygon(v);
}

}  // namespace sdf

Raster::Raster(int w, int h, vec4 fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

void Raster::fill(const Sdf& shape, vec4 colour, float soft) {
  fill(shape, [colour](vec2) { return colour; }, soft);
}

void Raster::fill(const Sdf& shape, const std::function<vec4(vec2)>& colour, float soft) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // With soft at 1, cover is full half a pixel inside the edge, 0.5 on it and none half a
      // pixel outside; soft must be above 0.
      const float cover = std::clamp(0.5f - shape(p) / soft, 0.0f, 1.0f);
      if (cover <= 0) continue;
      const vec4 c = colour(p);
      const float a = c.w * cover;
      vec4& d = at(x, y);
      const float outA = a + d.w * (1 - a);
      if (outA <= 0) continue;
      // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha: 0.5 over
      // 0.5 gives 0.75.
      const vec3 rgb = (vec3(c) * a + vec3(d) * d.w * (1 - a)) / outA;
      d = vec4(rgb, outA);
    }
}

void Raster::shadow(const Sdf& shape, vec2 offset, float blur, float alpha) {
  // The added half blur cancels the 0.5 in fill, so the shadow starts at the offset outline and
  // reaches full strength blur pixels inside it.
  fill([shape, offset, blur](vec2 p) { return shape(p - offset) + blur * 0.5f; }, vec4(0, 0, 0, alpha), blur);
}

std::vector<uint8_t> Raster::rgba8() const {
  std::vector<uint8_t> out(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i)
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
  return out;
}

void Raster::savePng(const std::string& path) const { writeFile(path, encodePng(w_, h_, rgba8())); }

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float valueNoise(vec2 p, float cell, int period, uint32_t seed) {
  const vec2 q = p / cell;
  const int x0 = int(std::floor(q.x)), y0 = int(std::floor(q.y));
  const vec2 f = q - vec2(float(x0), float(y0));
  const vec2 s = f * f * (3.0f - 2.0f * f);
  auto v = [&](int x, int y) {
    // The second modulo brings negative cells into range: with period 4, -1 becomes 3.
    const uint32_t wx = uint32_t(((x % period) + period) % period), wy = uint32_t(((y % period) + period) % period);
    return float(hash(wx, wy, seed) & 0xFFFFu) / 65535.0f;
  };
  const float a = v(x0, y0), b = v(x0 + 1, y0), c = v(x0, y0 + 1), d = v(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(a, b, s.x), glm::mix(c, d, s.x), s.y);
}

float fbm(vec2 p, float cell, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(p, cell, period, seed + uint32_t(i) * 101u);
    norm += amp;
    amp *= 0.5f;
    cell *= 0.5f;
    // Halving the cell while doubling the period keeps the tile size: 128 x 4 and 64 x 8 are both
    // 512 pixels.
    period *= 2;
  }
  return sum / norm;
}

vec4 hex(const char* rgb, float alpha) {
  // The first character is skipped unread, so the string must have one before its digits.
  const unsigned v = static_cast<unsigned>(std::strtoul(rgb + 1, nullptr, 16));
  return vec4(float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f, alpha);
}

}  // namespace art

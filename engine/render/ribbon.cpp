/*
 * Lays two vertices at each path point and joins neighbouring pairs with two triangles, appending
 * to whatever the mesh already holds.
 */
#include "engine/render/ribbon.h"

#include <algorithm>

namespace bp {

void appendRibbon(Mesh& m, std::span<const RibbonPoint> points, float width) {
  const size_t n = points.size();
  if (n < 2) return;
  const auto first = static_cast<uint32_t>(m.positions.size());
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    const RibbonPoint& pt = points[i];
    // The clamped indices give a one-sided direction at the two ends.
    const Vec3 ahead = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
    Vec3 side = glm::cross(pt.normal, ahead);
    const float sl = glm::length(side);
    // Without a usable cross product, the x axis stands in and avoids a division by zero.
    side = sl > 1e-6f ? side / sl * (width * 0.5f) : Vec3(width * 0.5f, 0, 0);
    if (i > 0) along += glm::distance(points[i - 1].position, pt.position);
    for (int s : {-1, 1}) {
      m.positions.push_back(pt.position + side * static_cast<float>(s));
      m.normals.push_back(pt.normal);
      m.uvs.push_back(Vec2(s < 0 ? 0.0f : 1.0f, along / std::max(width, 1e-3f)));
      m.colors.push_back(pt.color);
    }
    if (i > 0) {
      // With first 10 and i 2, b is 12 and the quad uses vertices 12 to 15.
      const uint32_t b = first + static_cast<uint32_t>(2 * (i - 1));
      m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
  }
}

}  // namespace bp

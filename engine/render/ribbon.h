#pragma once
// A ribbon: a strip of quads along a path of points, each lying across the path in the plane its
// normal gives, for trails and lines drawn on the ground. Vertices carry the points' colours; uv
// runs 0 to 1 across and the distance along (in widths) lengthwise.

#include <span>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace bp {

struct RibbonPoint {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Color color = Color::white();
};

// Appends the ribbon through `points` (two or more), `width` wide, to the mesh's lists.
void appendRibbon(Mesh& mesh, std::span<const RibbonPoint> points, float width);

}  // namespace bp

#pragma once
// Triangle meshes on the CPU: positions, normals, texture coordinates and vertex colours, with
// their bounds. The renderer keeps the GPU copy and re-uploads when `version` changes.
//
// Mesh assets: the built-in primitives "Box", "Cylinder", "Sphere", "Plane", "Quad" and "Ramp"
// (unit sized, centred on the origin except where noted), or "meshes/NAME.json" files
// ({"positions": [x,y,z,...], "normals": [...], "uvs": [...], "indices": [...]}). A missing or
// broken file gives a box flagged as a fallback (drawn magenta) and a log line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bp {

class Assets;

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // per vertex; empty means white
  std::vector<uint32_t> indices;
  Bounds bounds;
  bool fallback = false;
  uint64_t version = 1;

  void recalculateBounds();
  // Appends `other` transformed by `m` with its vertices tinted `tint` (meshes built from parts).
  void append(const Mesh& other, const Mat4& m, const Color& tint);
};

namespace primitives {
Mesh box();                        // 1 x 1 x 1
Mesh cylinder(int segments = 24);  // radius 0.5, height 1, along Y
Mesh sphere(int segments = 24, int rings = 16);  // radius 0.5
Mesh plane(int cells = 10);        // 10 x 10 in XZ, facing +Y
Mesh quad();                       // 1 x 1 in XY, facing -Z (towards a camera looking along +Z)
Mesh ramp();                       // 1 x 1 x 1 wedge rising from -Z (height 0) to +Z (height 1), base at y = -0.5
}  // namespace primitives

// A fresh copy of a built-in primitive by name, or nullptr.
std::shared_ptr<Mesh> builtInMesh(const std::string& name);
// Registers the mesh loader (built-in primitives, then files) with `assets`.
void registerMeshAssets(Assets& assets);

}  // namespace bp

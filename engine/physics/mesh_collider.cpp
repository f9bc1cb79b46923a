/*
 * Fills a MeshCollider's triangles, either from a named procedural shape or from a given list, and
 * refuses lists that could not be indexed. While a shape name is set it decides the mesh, and
 * validate rebuilds the vertices from it. setMesh and setShape switch between the two ways and
 * mark the shape dirty only on success.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/physics/bullet_world.h"

namespace bp {

bool MeshCollider::checkMesh(const std::vector<Vec3>& v, const std::vector<int>& t) {
  if (t.size() % 3 != 0) {
    refuse("refused a mesh whose triangle list has " + std::to_string(t.size()) + " indices (not a multiple of 3)");
    return false;
  }
  for (int i : t)
    if (i < 0 || i >= static_cast<int>(v.size())) {
      refuse("refused a mesh with vertex index " + std::to_string(i) + " of " + std::to_string(v.size()));
      return false;
    }
  for (const Vec3& p : v)
    if (!isFinite(p)) {
      refuse("refused a mesh with a vertex that is not finite");
      return false;
    }
  return true;
}

bool MeshCollider::buildProcedural() {
  // Half extents put the mesh around the origin: a size of (2, 4, 6) gives corners at ±1, ±2 and
  // ±3.
  const Vec3 h = size_ * 0.5f;
  if (shape_ == "box") {
    vertices_ = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Two triangles a face, wound counter-clockwise seen from outside; the ramp below keeps the
    // same winding.
    triangles_ = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                  3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return true;
  }
  if (shape_ == "ramp") {
    // Low edge along -Z at the bottom, high edge along +Z at the top.
    vertices_ = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                 {-h.x, -h.y, h.z},  {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
    triangles_ = {0, 1, 2, 0, 2, 3,   // bottom
                  3, 2, 5, 3, 5, 4,   // back wall
                  0, 4, 5, 0, 5, 1,   // slope
                  0, 3, 4, 1, 5, 2};  // sides
    return true;
  }
  refuse("refused unknown shape '" + shape_ + "' (one of: box, ramp)");
  return false;
}

void MeshCollider::validate() {
  if (!shape_.empty()) {
    if (!isFinite(size_) || size_.x < 0 || size_.y < 0 || size_.z < 0) {
      refuse("refused a size that is negative or not finite; using (1, 1, 1)");
      size_ = Vec3(1);
    }
    if (!buildProcedural()) {
      // A mesh that cannot be used is left empty, with no partly valid data behind.
      vertices_.clear();
      triangles_.clear();
    }
  } else if (!checkMesh(vertices_, triangles_)) {
    vertices_.clear();
    triangles_.clear();
  }
}

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  if (!checkMesh(vertices, triangles)) return false;
  // Without this, the next validate would rebuild the old procedural shape over the new mesh.
  shape_.clear();
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  markShapeDirty();
  return true;
}

bool MeshCollider::setShape(const std::string& name, const Vec3& size) {
  const std::string oldShape = shape_;
  const Vec3 oldSize = size_;
  // buildProcedural reads the members, so they are set first and put back on failure. It writes
  // the vertices only for a name it knows, so a refused call leaves the old mesh whole.
  shape_ = name;
  size_ = size;
  if (!isFinite(size) || !buildProcedural()) {
    shape_ = oldShape;
    size_ = oldSize;
    return false;
  }
  markShapeDirty();
  return true;
}

}  // namespace bp

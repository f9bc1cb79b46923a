#pragma once
// A triangle mesh given in the component's own data, so physics needs nothing from rendering:
// either a procedural `shape` ("box": a cube of `size`; "ramp": a wedge of `size` rising from its
// low edge at -Z to its full height at +Z) or a list of `vertices` with `triangles` (three vertex
// indices each). On a rigid body the mesh is used as its convex hull (moving concave meshes are not
// supported); static meshes keep every triangle.

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace bp {

class MeshCollider : public Collider {
  BP_COMPONENT(MeshCollider)
 public:
  ColliderShape shapeKind() const override { return ColliderShape::Mesh; }

  // Replaces the mesh; false (and a log line) if an index is out of range, the index count is not
  // a multiple of three or a vertex is not finite.
  bool setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  // Uses a procedural shape ("box" or "ramp") of the given size.
  bool setShape(const std::string& name, const Vec3& size);

  // The triangles in the object's own space (before scale), whichever way they were given.
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

  static void describe(TypeBuilder& t) {
    describeBase(t);
    t.field("shape", &MeshCollider::shape_)
        .field("size", &MeshCollider::size_)
        .field("vertices", &MeshCollider::vertices_)
        .field("triangles", &MeshCollider::triangles_);
  }

 protected:
  void validate() override;

 private:
  bool buildProcedural();
  bool checkMesh(const std::vector<Vec3>& v, const std::vector<int>& t);

  std::string shape_;
  Vec3 size_{1, 1, 1};
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace bp

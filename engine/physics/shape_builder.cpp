// Bullet shapes from collider components. Scale is baked into the shape's dimensions.

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace bp::physics_detail {

namespace {
// Boxes with a half extent below this get a smaller collision margin in buildShape.
constexpr float kMargin = 0.04f;

float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The triangle mesh shape points into the slot's vertices, indices and array instead of copying
// them, so the slot must outlive the shape and keep those buffers unchanged.
std::unique_ptr<btCollisionShape> meshShape(ColliderSlot& s, const MeshCollider& m, const Vec3& scale,
                                            bool onBody) {
  const auto& verts = m.vertices();
  const auto& tris = m.triangles();
  if (verts.empty() || tris.empty()) return nullptr;
  s.meshVertices.clear();
  for (const Vec3& v : verts) s.meshVertices.push_back(toBt(v * scale));
  // Bullet's BVH triangle mesh is meant for objects that don't move dynamically, so a body gets
  // the convex hull, which fills in hollows.
  if (onBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, so recalcLocalAabb must follow once all points are
    // in.
    for (const btVector3& v : s.meshVertices) hull->addPoint(v, false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
  }
  s.meshIndices = tris;
  // The vertex stride is the size of btVector3, which holds four floats, not three.
  s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(tris.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(s.meshVertices.size()), &s.meshVertices[0].m_floats[0],
      static_cast<int>(sizeof(btVector3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
  shape->setMargin(0.01f);
  return shape;
}
}  // namespace

// Keeps the scale's sign, so mirroring moves the centre across, while box, sphere and capsule
// sizes use absolute scale.
Vec3 scaledCenter(const Collider& c, const Vec3& scale) { return c.center() * scale; }

// Returns null for a mesh without vertices or triangles. The collider's centre is not applied
// here.
std::unique_ptr<btCollisionShape> buildShape(ColliderSlot& s, const Vec3& scale, bool onBody) {
  const Collider& c = *s.collider;
  switch (c.shapeKind()) {
    case ColliderShape::Box: {
      const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size() * scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      // A half extent of 0.02 gives a margin of 0.01; the margin never drops below 0.001.
      if (smallest < kMargin) box->setMargin(std::max(smallest * 0.5f, 0.001f));
      return box;
    }
    case ColliderShape::Sphere: {
      const float k = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      return std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius() * k);
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = cap.direction();
      const float along = std::abs(scale[axis]);
      const float across = maxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = cap.radius() * across;
      // Bullet wants the length between the cap centres: radius 0.5, height 2 and scale 3 along
      // the axis give 6 - 1 = 5. A capsule shorter than its caps becomes a sphere.
      const float cylinder = std::max(0.0f, cap.height() * along - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Mesh:
      return meshShape(s, static_cast<const MeshCollider&>(c), scale, onBody);
  }
  return nullptr;
}

// Measures the bounding box, so a sphere of radius 0.5 counts as 1. The floor keeps flat shapes
// above zero.
float shapeVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool finite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

// Bullet's default filter needs both sides to accept a pair, so keep these masks symmetric when
// changing one.
int maskFor(int group) {
  switch (group) {
    case kDynamic: return -1;
    case kStatic: return kDynamic | kAttachedTrigger;
    case kKinematic: return kDynamic | kTrigger | kAttachedTrigger;
    case kTrigger: return kDynamic | kKinematic | kAttachedTrigger;
    case kAttachedTrigger: return kDynamic | kStatic | kKinematic | kTrigger | kAttachedTrigger;
  }
  return -1;
}

}  // namespace bp::physics_detail

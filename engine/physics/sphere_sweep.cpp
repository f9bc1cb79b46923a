// A sphere swept against the static world (the cameras keep out of walls with it). Boxes are met
// by an exact test; any other shape goes through Bullet's own convex cast. Bullet's cast cost a broadphase ray walk and a GJK advancement per
// object every frame, for a camera whose way is clear nearly always.
//
// Bullet sees a box as a smaller box grown by its collision margin, and the sphere as a point grown
// by its radius: the sphere's centre touches the box where it enters the core box grown by both, a
// shape made of three slabs (the core stretched along one axis), twelve edge cylinders and eight
// corner spheres. The first touch is the earliest entry into any of those pieces. Bullet's
// advancement stops once the gap is under 1 mm, so its distance is up to about 1 mm shorter.

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace bp::physics_detail {

namespace {

using Impl = PhysicsWorld::Impl;

// Closest touch of a swept sphere with a static object that is not a trigger.
struct StaticSweep : btCollisionWorld::ClosestConvexResultCallback {
  StaticSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->isStaticObject() || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  int childIndex = -1;
};

// Entering a touched surface at a steeper slope than this counts as moving in.
constexpr btScalar kMovingIn = 1e-4f;

// The earliest t in [lo, hi] at which a + t·d lies in the slab |x[axis]| <= h; false if none.
bool clipSlab(btScalar a, btScalar d, btScalar h, btScalar& lo, btScalar& hi) {
  if (std::abs(d) < btScalar(1e-12)) return std::abs(a) <= h;
  btScalar t0 = (-h - a) / d, t1 = (h - a) / d;
  if (t0 > t1) std::swap(t0, t1);
  lo = std::max(lo, t0);
  hi = std::min(hi, t1);
  return lo <= hi;
}

// Entry of a + t·d (t in [0, best)) into the box |x| <= h.
bool enterBox(const btVector3& a, const btVector3& d, const btVector3& h, btScalar best, btScalar& t) {
  btScalar lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i)
    if (!clipSlab(a[i], d[i], h[i], lo, hi)) return false;
  if (lo >= best) return false;
  t = lo;
  return true;
}

// Entry into the cylinder of radius r about the line through p along `axis`, |x[axis]| <= h.
bool enterCylinder(const btVector3& a, const btVector3& d, const btVector3& p, int axis, btScalar r, btScalar h,
                   btScalar best, btScalar& t) {
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  const btScalar ox = a[i] - p[i], oy = a[j] - p[j];
  const btScalar A = d[i] * d[i] + d[j] * d[j];
  const btScalar B = ox * d[i] + oy * d[j];
  const btScalar C = ox * ox + oy * oy - r * r;
  btScalar lo = 0, hi = 1;
  if (C > 0) {
    const btScalar disc = B * B - A * C;
    if (A <= 0 || disc < 0) return false;
    const btScalar s = std::sqrt(disc);
    lo = std::max(lo, (-B - s) / A);
    hi = std::min(hi, (-B + s) / A);
  } else if (A > 0) {
    hi = std::min(hi, (-B + std::sqrt(std::max(btScalar(0), B * B - A * C))) / A);
  }
  if (lo > hi || !clipSlab(a[axis], d[axis], h, lo, hi) || lo >= best) return false;
  t = lo;
  return true;
}

// Entry into the ball of radius r about p.
bool enterBall(const btVector3& a, const btVector3& d, const btVector3& p, btScalar r, btScalar best, btScalar& t) {
  const btVector3 o = a - p;
  const btScalar C = o.length2() - r * r;
  if (C <= 0) {
    t = 0;
    return best > 0;
  }
  const btScalar A = d.length2(), B = o.dot(d);
  const btScalar disc = B * B - A * C;
  if (A <= 0 || B >= 0 || disc < 0) return false;
  const btScalar lo = (-B - std::sqrt(disc)) / A;
  if (lo > 1 || lo >= best) return false;
  t = lo;
  return true;
}

// The sphere's centre from a to a + d (in the box's frame) against the box `core` grown by `grow`:
// the fraction of the first touch below `best`, the box's outward normal there and the touch on
// the box's surface (core grown by `margin`). A centre that starts touching reports 0 when it
// moves further in, as Bullet's cast does; moving out it meets nothing.
bool sweepRoundedBox(const btVector3& a, const btVector3& d, const btVector3& core, btScalar grow, btScalar margin,
                     btScalar best, btScalar& fraction, btVector3& normal, btVector3& point) {
  // Nothing to do unless the path enters the box grown by `grow` on every side.
  btScalar t = 0;
  if (!enterBox(a, d, core + btVector3(grow, grow, grow), best, t)) return false;
  btScalar first = best;
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 slab = core;
    slab[axis] += grow;
    if (enterBox(a, d, slab, first, t)) first = t;
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      btVector3 p(0, 0, 0);
      p[i] = corner & 1 ? core[i] : -core[i];
      p[j] = corner & 2 ? core[j] : -core[j];
      if (enterCylinder(a, d, p, axis, grow, core[axis], first, t)) first = t;
    }
  }
  for (int corner = 0; corner < 8; ++corner) {
    const btVector3 p(corner & 1 ? core[0] : -core[0], corner & 2 ? core[1] : -core[1], corner & 4 ? core[2] : -core[2]);
    if (enterBall(a, d, p, grow, first, t)) first = t;
  }
  if (!(first < best)) return false;

  const btVector3 at = a + d * first;
  const btVector3 near(std::clamp(at[0], -core[0], core[0]), std::clamp(at[1], -core[1], core[1]),
                       std::clamp(at[2], -core[2], core[2]));
  btVector3 n = at - near;
  if (n.length2() > btScalar(1e-12)) {
    n.normalize();
  } else {
    // The centre is inside the core box: out through the nearest face.
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
      if (core[i] - std::abs(at[i]) < least) {
        least = core[i] - std::abs(at[i]);
        axis = i;
      }
    n.setValue(0, 0, 0);
    n[axis] = at[axis] < 0 ? -1 : 1;
  }
  // Touching at the start: a touch only when it moves further in. Sliding along the surface is
  // not (Bullet's answer there hangs on rounding noise in its contact normal, either way).
  if (first == 0 && !(d.dot(n) < -kMovingIn * d.length())) return false;
  fraction = first;
  normal = n;
  point = near + n * margin;
  return true;
}

// The exact sweep of one box at `pose`, handed to the callback as Bullet's cast would.
void sweepBox(const btBoxShape& box, const btTransform& pose, const btCollisionObject* o,
              const btVector3& from, const btVector3& to, btScalar radius, StaticSweep& sweep) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 a = (from - pose.getOrigin()) * basis;  // basis transposed: into the box's frame
  const btVector3 d = (to - from) * basis;
  btScalar fraction = 1;
  btVector3 normal, point;
  const btScalar margin = box.getMargin();
  if (!sweepRoundedBox(a, d, box.getHalfExtentsWithoutMargin(), radius + margin, margin,
                       sweep.m_closestHitFraction, fraction, normal, point))
    return;
  btCollisionWorld::LocalConvexResult r(o, nullptr, basis * normal, pose * point, fraction);
  sweep.addSingleResult(r, true);
}

// Outside this margin (m) around the swept sphere's box no touch can be.
constexpr btScalar kSweepMargin = 0.01f;

}  // namespace

bool sweepSphereStatic(Impl& I, const Vec3& from, const Vec3& to, float radius, RaycastHit& hit) {
  const btVector3 a = toBt(from), b = toBt(to);
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  const btScalar grow = radius + kSweepMargin;
  const btDbvtVolume around =
      btDbvtVolume::FromMM(lo - btVector3(grow, grow, grow), hi + btVector3(grow, grow, grow));
  StaticSweep sweep(a, b);
  std::vector<const btDbvtNode*>& leaves = I.rayScratch.leaves;
  leavesNear(I, around, [&](btBroadphaseProxy* p) { return sweep.needsCollision(p); }, I.nearSweep, leaves);
  btSphereShape sphere(radius);
  btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
  start.setOrigin(a);
  end.setOrigin(b);
  for (const btDbvtNode* leaf : leaves) {
    auto* o = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    const btCollisionShape& shape = *o->getCollisionShape();
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
      sweepBox(static_cast<const btBoxShape&>(shape), o->getWorldTransform(), o, a, b, radius, sweep);
    else
      btCollisionWorld::objectQuerySingle(&sphere, start, end, o, &shape, o->getWorldTransform(), sweep, 0);
  }
  if (!sweep.hasHit()) return false;
  ColliderSlot* cs = colliderOf(sweep.m_hitCollisionObject, sweep.childIndex);
  hit.point = toVec(sweep.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(sweep.m_hitNormalWorld));
  hit.distance = static_cast<float>(sweep.m_closestHitFraction) * glm::length(to - from);
  hit.collider = cs ? cs->collider : nullptr;
  return true;
}

}  // namespace bp::physics_detail

// Ray casts against solid colliders (wheels, linecast, raycast). Boxes, and bodies made only of
// boxes, are hit by an exact slab test; every other shape goes through Bullet's own ray test.
// Bullet's GJK cast against a box cost more than the whole step for a car's four wheels, and on a
// long thin slab (a pavement) it could miss the top face or report it facing down.

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/bullet_world.h"

namespace bp::physics_detail {

namespace {

using Impl = PhysicsWorld::Impl;

// Closest hit that is not a trigger (nor one of `skip`), remembering the compound child hit.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& from, const btVector3& to, std::span<const btCollisionObject* const> skip)
      : ClosestRayResultCallback(from, to), skip_(skip) {
    // The default sub-simplex cast is off by up to a collision margin on large boxes.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    for (const btCollisionObject* s : skip_)
      if (o == s) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  std::span<const btCollisionObject* const> skip_;
  int childIndex = -1;
};

enum class BoxRay { Miss, Hit, Unsure };

// Where the segment from..to enters the box at `pose`: the fraction along the segment and the
// world normal of the face entered. Bullet sees a box as a smaller box grown by its collision
// margin, so with rounded edges: Hit only where the entry lies on the flat part of a face, where
// both agree; Unsure near an edge or when the segment starts inside (Bullet's answer differs).
BoxRay segmentEntersBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                        btScalar& fraction, btVector3& normal) {
  const btTransform inv = pose.inverse();
  const btVector3 a = inv * from;
  const btVector3 d = inv * to - a;
  const btVector3 h = box.getHalfExtentsWithMargin();
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar leave = std::numeric_limits<btScalar>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (std::abs(a[i]) > h[i]) return BoxRay::Miss;
      continue;
    }
    btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter > leave || enter > 1 || leave < 0) return BoxRay::Miss;
  if (enter < 0) return BoxRay::Unsure;
  const btVector3 at = a + d * enter;
  const btVector3 flat = box.getHalfExtentsWithoutMargin();
  for (int i = 0; i < 3; ++i)
    if (i != axis && std::abs(at[i]) > flat[i]) return BoxRay::Unsure;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = pose.getBasis() * n;
  return BoxRay::Hit;
}

// The broadphase walk of btCollisionWorld::rayTest with the exact box test in front of it.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(SolidRay& result) : result_(result) {
    from_.setIdentity();
    from_.setOrigin(result.m_rayFromWorld);
    to_.setIdentity();
    to_.setOrigin(result.m_rayToWorld);
    const btVector3 dir = (result.m_rayToWorld - result.m_rayFromWorld).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(result.m_rayToWorld - result.m_rayFromWorld);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape& shape = *o->getCollisionShape();
    if (!boxesOnly(shape) || !hitBoxes(o, shape))
      btCollisionWorld::rayTestSingle(from_, to_, o, &shape, o->getWorldTransform(), result_);
    return true;
  }

  // The exact test of a box or a compound of boxes; false where Bullet has to answer.
  bool hitBoxes(const btCollisionObject* o, const btCollisionShape& shape) {
    btScalar best = 1;
    btVector3 bestNormal(0, 0, 0);
    int bestChild = -2;
    auto test = [&](const btBoxShape& box, const btTransform& pose, int child) {
      btScalar f = 1;
      btVector3 n(0, 0, 0);
      const BoxRay r = segmentEntersBox(box, pose, result_.m_rayFromWorld, result_.m_rayToWorld, f, n);
      if (r == BoxRay::Hit && (bestChild == -2 || f < best)) {
        best = f;
        bestNormal = n;
        bestChild = child;
      }
      return r != BoxRay::Unsure;
    };
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (!test(static_cast<const btBoxShape&>(shape), o->getWorldTransform(), -1)) return false;
    } else {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            !test(*static_cast<const btBoxShape*>(compound.getChildShape(i)),
                  o->getWorldTransform() * compound.getChildTransform(i), i))
          return false;
    }
    if (bestChild == -2 || best >= result_.m_closestHitFraction) return true;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = bestChild;
    btCollisionWorld::LocalRayResult r(o, bestChild >= 0 ? &info : nullptr, bestNormal, best);
    result_.addSingleResult(r, true);
    return true;
  }

  SolidRay& result_;
  btTransform from_, to_;
};

// The answer of a finished cast, in the game's terms.
bool report(const SolidRay& ray, const Vec3& from, RaycastHit& hit) {
  if (!ray.hasHit()) return false;
  ColliderSlot* cs = colliderOf(ray.m_collisionObject, ray.childIndex);
  hit.point = toVec(ray.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(ray.m_hitNormalWorld));
  hit.distance = glm::length(hit.point - from);
  hit.collider = cs ? cs->collider : nullptr;
  return true;
}

// Outside this margin (m) around the segments no ray of theirs can enter a leaf, whatever the
// rounding of the slab test.
constexpr btScalar kBatchMargin = 0.01f;

// How far (m) around a batch's region its static leaves are gathered: casts that stay this close
// to where they were (a vehicle moving a few metres) use them again.
constexpr btScalar kNearReach = 2.0f;

}  // namespace

bool boxesOnly(const btCollisionShape& shape) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto& c = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < c.getNumChildShapes(); ++i) {
    const int type = c.getChildShape(i)->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != EMPTY_SHAPE_PROXYTYPE) return false;
  }
  return true;
}

bool castSolidRay(Impl& I, const Vec3& from, const Vec3& to, const btCollisionObject* skip, RaycastHit& hit) {
  return castSolidRay(I, from, to, std::span<const btCollisionObject* const>(&skip, skip ? 1 : 0), hit);
}

bool castSolidRay(Impl& I, const Vec3& from, const Vec3& to, std::span<const btCollisionObject* const> skip,
                  RaycastHit& hit) {
  SolidRay ray(toBt(from), toBt(to), skip);
  RayWalk walk(ray);
  I.broadphase.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, walk);
  return report(ray, from, hit);
}

void leavesOf(const btDbvt& tree, const btDbvtVolume& around, std::vector<const btDbvtNode*>& stack,
              std::vector<const btDbvtNode*>& out) {
  if (!tree.m_root) return;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Intersect(node->volume, around)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      out.push_back(node);
    }
  }
}

const std::vector<const btDbvtNode*>& staticLeavesNear(Impl& I, const btDbvtVolume& around, StaticLeaves& near) {
  const btDbvt& tree = I.broadphase.m_sets[1];
  if (I.broadphase.m_fixedleft != 0) {
    // An optimisation of the static tree is under way: walk it as it is now.
    near.count = -1;
    near.near.clear();
    leavesOf(tree, around, I.rayScratch.stack, near.near);
    return near.near;
  }
  if (near.root != tree.m_root || near.count != tree.m_leaves || near.path != tree.m_opath ||
      !near.region.Contain(around)) {
    // Gathered for a region around this one, so that the next casts nearby find it still good.
    const btVector3 reach(kNearReach, kNearReach, kNearReach);
    near.region = btDbvtVolume::FromMM(around.Mins() - reach, around.Maxs() + reach);
    near.near.clear();
    leavesOf(tree, near.region, I.rayScratch.stack, near.near);
    near.root = tree.m_root;
    near.count = tree.m_leaves;
    near.path = tree.m_opath;
  }
  return near.near;
}

void castSolidRays(Impl& I, std::span<RayQuery> rays, std::span<const btCollisionObject* const> skip,
                   StaticLeaves& near) {
  if (rays.empty()) return;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (const RayQuery& q : rays) {
    for (const Vec3& p : {q.from, q.to}) {
      lo.setMin(toBt(p));
      hi.setMax(toBt(p));
    }
  }
  const btVector3 margin(kBatchMargin, kBatchMargin, kBatchMargin);
  const btDbvtVolume around = btDbvtVolume::FromMM(lo - margin, hi + margin);

  // The leaves near the segments that a ray may hit (not triggers, not `skip`).
  const SolidRay filter(toBt(rays.front().from), toBt(rays.front().to), skip);
  std::vector<const btDbvtNode*>& leaves = I.rayScratch.leaves;
  leavesNear(I, around, [&](btBroadphaseProxy* p) { return filter.needsCollision(p); }, near, leaves);

  // Each ray meets the leaves its own walk would reach: the walk enters a node only when the ray
  // enters its box, and a parent's box holds its children's, so the leaf's own test decides.
  // A leaf whose box keeps kBatchMargin away from a segment's own box is one its ray cannot enter
  // (nor hit the shape inside): passed over before the ray is set up at all.
  for (RayQuery& q : rays) {
    q.hit = RaycastHit{};
    q.met = false;
    btVector3 segLo = toBt(q.from), segHi = segLo;
    segLo.setMin(toBt(q.to));
    segHi.setMax(toBt(q.to));
    const btDbvtVolume segment = btDbvtVolume::FromMM(segLo - margin, segHi + margin);
    const auto near = [&](const btDbvtNode* leaf) { return Intersect(leaf->volume, segment); };
    if (std::none_of(leaves.begin(), leaves.end(), near)) continue;
    SolidRay ray(toBt(q.from), toBt(q.to), skip);
    RayWalk walk(ray);
    for (const btDbvtNode* leaf : leaves) {
      if (!near(leaf)) continue;
      const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      btScalar tmin = 1;
      if (btRayAabb2(ray.m_rayFromWorld, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0,
                     walk.m_lambda_max))
        walk.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
    q.met = report(ray, q.from, q.hit);
  }
}

}  // namespace bp::physics_detail

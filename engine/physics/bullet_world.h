#pragma once
// Internal to engine/physics: the Bullet objects behind the components. Public headers never
// include this file.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/local_pose.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace bp::physics_detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
bool finite(const btTransform& t);
bool finite(const btVector3& v);

// Broadphase groups: who may meet whom. Two static things never do.
enum Group : int {
  kDynamic = 1,
  kStatic = 2,
  kKinematic = 4,
  kTrigger = 64,          // a trigger on no body
  kAttachedTrigger = 128,  // a trigger riding on a body
};
int maskFor(int group);

// What btCollisionObject::getUserIndex() says the user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodySlot;

struct ColliderSlot {
  Collider* collider = nullptr;
  uint32_t id = 0;
  BodySlot* body = nullptr;  // the body it is attached to (compound child or riding trigger)
  bool inCompound = false;
  std::unique_ptr<btCollisionObject> object;  // its own object (static or trigger), if any
  std::unique_ptr<btCollisionShape> shape;
  // Mesh storage the triangle shape points into.
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  uint64_t seenStamp = 0;
  Vec3 builtScale{0};
  bool dirty = true;
  bool inWorld = false;
  // A trigger riding on a body: its transform's stamp and the body's pose when its own pose was
  // last set (unchanged: nothing to do).
  uint64_t ridingStamp = 0;
  btTransform ridingBodyPose = btTransform::getIdentity();
  PoseInAncestor onBody;  // where a riding trigger sits on its body's object
};

// The leaves of the broadphase's static tree around a region, gathered once for the casts made
// near the same place frame after frame (a vehicle's wheels and sensors, its camera's sweep). The
// tree is as it was while its root, leaf count and optimisation path stay and no optimisation is
// pending: Bullet changes none of its nodes otherwise (a leaf that moves or goes takes the count
// down, one that comes in starts an optimisation that moves the path on).
struct StaticLeaves {
  const btDbvtNode* root = nullptr;
  int count = -1;
  unsigned path = 0;
  btDbvtVolume region;
  std::vector<const btDbvtNode*> near;  // in the order a ray walk visits them
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> children;  // compound child i is children[i]
  std::vector<WheelCollider*> wheels;
  std::vector<PoseInAncestor> mounts;  // where wheels[i] sits on the body's object
  StaticLeaves nearWheels;             // what the wheels' rays may meet
  // The wheels' shares of the mass, and the mounts (about the centre of mass) and mass they are for.
  std::vector<float> sprung;
  std::vector<Vec3> sprungMounts;
  float sprungForMass = 0;
  Vec3 com{0};  // centre of mass in the object's own unscaled space
  uint64_t seenStamp = 0;
  Vec3 builtScale{0};
  bool dirty = true;
  bool inWorld = false;
  // Forces and velocity changes added since the last step.
  Vec3 force{0}, accel{0}, impulse{0}, velocityChange{0};
  Vec3 torque{0}, angularAccel{0}, angularImpulse{0}, angularVelocityChange{0};
  // Velocities just before the Bullet step (collision begin reports them).
  Vec3 preVelocity{0}, preAngularVelocity{0};
  // Object poses after the last two steps, for interpolation.
  Vec3 prevPos{0}, curPos{0};
  Quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
  bool hasPose = false;
  btTransform lastGood = btTransform::getIdentity();

  bool dynamic() const { return !rb->isKinematic(); }
  Vec3 objectPosition() const;
  Quat objectRotation() const;
  // Both at once (the rotation read out of Bullet's matrix once).
  void objectPose(Vec3& position, Quat& rotation) const;
};

struct TriggerPair {
  Ref<Collider> a, b;
  bool entered = false;      // the enter was delivered (so an exit is owed)
  uint64_t touchedStep = 0;  // the last step that saw the pair overlap
};

// A pair of colliders that started touching in this step, and what each side is told.
struct NewCollision {
  Ref<Collider> a, b;
  Collision toA, toB;
};

// The event lists of one step, kept between steps so that a step allocates nothing.
struct EventScratch {
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;
  std::vector<uint64_t> enters, stays;
  std::vector<NewCollision> begun;
};

// One wheel during the solve of its body's wheels (wheel_solver.cpp).
struct WheelContact {
  WheelCollider* wheel = nullptr;
  bool grounded = false;
  Vec3 mount{0}, up{0}, fwd{0}, side{0}, point{0}, normal{0}, arm{0};
  Quat steered{1, 0, 0, 0};
  float length = 0;  // mount to wheel centre
  float r = 0.5f, inertia = 1, spin0 = 0, brakeLimit = 0;
  float normalImpulse = 0, pf = 0, ps = 0, kf = 1, ks = 1;
  Vec3 leverF{0}, leverS{0};  // arm x fwd, arm x side
  Vec3 turnF{0}, turnS{0};    // the angular velocity a unit impulse along fwd, side gives the body
  float groundF = 0, groundS = 0, muF = 1, muS = 1;
  float invKf = 1, invKs = 1, invMuF = 1, invMuS = 1, spinPerImpulse = 0, lockSpin = 0, invRollMass = 0;
  btRigidBody* ground = nullptr;
  Vec3 groundVel{0};
  Collider* groundCollider = nullptr;
};

// One segment of a batch of solid-ray casts, and its answer.
struct RayQuery {
  Vec3 from{0}, to{0};
  bool met = false;
  RaycastHit hit;
};

// The batched casts' lists, kept between calls.
struct RayScratch {
  std::vector<const btDbvtNode*> leaves, stack, found;
  std::vector<RayQuery> queries;
  std::vector<size_t> asked;  // linecasts: the segment each query answers
};

// The wheel solve's lists, kept between steps and bodies.
struct WheelScratch {
  std::vector<RayQuery> rays;
  std::vector<WheelContact> contacts;
  std::vector<Vec3> mounts;  // about the centre of mass, in the body's frame
};

}  // namespace bp::physics_detail

namespace bp {

namespace physics_detail {
// Bullet's world, except that a step gives new boxes only to the awake bodies: the objects that
// move themselves. Static colliders and triggers move only when we move them, and get their new
// box there; Bullet re-boxed every awake trigger each step (all of them: triggers never sleep).
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
  }
};
}  // namespace physics_detail

// Bullet's pools of contact manifolds and collision algorithms, 4,096 each by default, are written
// through (a free list) when made: 4.4 MB resident for levels that touch a few dozen pairs. Past
// the pool Bullet takes each from the heap, so a larger world still works.
inline btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{collisionPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::StepWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<physics_detail::ColliderSlot>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodySlot>> bodies;
  std::vector<WheelCollider*> wheels;
  // Rebuilt when the structure changes: triggers riding on bodies, and colliders on no body with
  // their transforms.
  std::vector<physics_detail::ColliderSlot*> ridingColliders;
  struct StaticEntry {
    const Transform* transform;
    uint64_t seenStamp;  // a copy of the slot's, beside the transform
    physics_detail::ColliderSlot* slot;
  };
  std::vector<StaticEntry> staticColliders;
  // Transform::watchedMoves() when the static colliders were last looked through and each found as
  // seen (staticAllSeen); while it stands still none of their stamps can have moved.
  uint64_t staticSeenMoves = 0;
  bool staticAllSeen = false;
  uint32_t nextId = 1;
  bool structureDirty = true;
  std::map<uint64_t, physics_detail::TriggerPair> triggerPairs;
  std::map<uint64_t, uint64_t> collisionPairs;  // touching solid pairs -> the last step that saw them
  uint64_t eventStep = 0;
  physics_detail::EventScratch eventScratch;
  physics_detail::WheelScratch wheelScratch;
  physics_detail::RayScratch rayScratch;
  physics_detail::StaticLeaves nearLinecasts, nearSweep;
};

namespace physics_detail {

// shape_builder.cpp: the Bullet shape of a collider at a world scale (nullptr if it has none).
std::unique_ptr<btCollisionShape> buildShape(ColliderSlot& s, const Vec3& scale, bool onBody);
// Offset of the shape's centre in the object's unscaled frame.
Vec3 scaledCenter(const Collider& c, const Vec3& scale);
float shapeVolume(const btCollisionShape& shape);

// wheel_solver.cpp: the suspension and tyres of one body's wheels for one step.
void solveWheels(PhysicsWorld::Impl& impl, BodySlot& b, const Vec3& gravity, float dt);

// contact_events.cpp
uint64_t pairKey(uint32_t a, uint32_t b);
void deliverStepEvents(PhysicsWorld::Impl& impl, Engine& engine);
// Sends the owed trigger exits of a collider that leaves the world, and forgets its pairs.
void dropPairs(PhysicsWorld::Impl& impl, Engine& engine, Collider& c);

// The closest collider that is not a trigger (nor `skip`) on the segment.
bool castSolidRay(PhysicsWorld::Impl& impl, const Vec3& from, const Vec3& to, const btCollisionObject* skip,
                  RaycastHit& hit);
bool castSolidRay(PhysicsWorld::Impl& impl, const Vec3& from, const Vec3& to,
                  std::span<const btCollisionObject* const> skip, RaycastHit& hit);
// The same cast for each of several segments close together (a vehicle's wheels or sensors), with
// one broadphase walk for them all; each answer is the one castSolidRay gives.
// `near` keeps the static leaves around the place between calls.
void castSolidRays(PhysicsWorld::Impl& impl, std::span<RayQuery> rays, std::span<const btCollisionObject* const> skip,
                   StaticLeaves& near);

// The leaves of both broadphase trees whose box meets `around` and that `keep(proxy)` accepts, in
// the order a ray walk visits them (depth first, second child first); the static tree's through
// `near` while that stays good for `around`.
void leavesOf(const btDbvt& tree, const btDbvtVolume& around, std::vector<const btDbvtNode*>& stack,
              std::vector<const btDbvtNode*>& out);
const std::vector<const btDbvtNode*>& staticLeavesNear(PhysicsWorld::Impl& impl, const btDbvtVolume& around,
                                                       StaticLeaves& near);

template <class Keep>
void leavesNear(PhysicsWorld::Impl& impl, const btDbvtVolume& around, Keep keep, StaticLeaves& near,
                std::vector<const btDbvtNode*>& out) {
  std::vector<const btDbvtNode*>& found = impl.rayScratch.found;
  found.clear();
  leavesOf(impl.broadphase.m_sets[0], around, impl.rayScratch.stack, found);
  out.clear();
  for (const btDbvtNode* leaf : found)
    if (keep(static_cast<btBroadphaseProxy*>(leaf->data))) out.push_back(leaf);
  for (const btDbvtNode* leaf : staticLeavesNear(impl, around, near))
    if (Intersect(leaf->volume, around) && keep(static_cast<btBroadphaseProxy*>(leaf->data))) out.push_back(leaf);
}

// A sphere swept against the colliders sphereCastStatic meets (sphere_sweep.cpp): the first touch.
bool sweepSphereStatic(PhysicsWorld::Impl& impl, const Vec3& from, const Vec3& to, float radius, RaycastHit& hit);

// A box, or a compound of boxes (and empty children): the shapes the exact tests answer for.
bool boxesOnly(const btCollisionShape& shape);

// The collider a Bullet object (and compound child index) stands for.
ColliderSlot* colliderOf(const btCollisionObject* o, int childIndex);

}  // namespace physics_detail
}  // namespace bp

namespace bp::physics_detail {
// The enabled rigid body on `o` or its nearest parent.
Rigidbody* findBodyAbove(const SceneObject& o);
// "<Type> on '<object>': <what>" to the engine log.
void logRefusal(const Component& c, const std::string& what);
std::string numberText(float v);
}  // namespace bp::physics_detail

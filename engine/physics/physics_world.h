#pragma once
// The physics world: one Bullet world per engine, a subsystem of the frame and a service
// (engine.service<PhysicsWorld>()) that bodies, colliders and wheels register with.
//
// One fixed step (fixedStep, 0.02 s, called by the engine frame after every fixedUpdate):
//   1. static and kinematic colliders and bodies take their pose from their transforms where the
//      transform changed since we last saw it (game code moved it); so do dynamic bodies (teleport);
//   2. forces added since the last step act, drag applies, then the wheels (wheel_collider.h);
//   3. one Bullet step; each dynamic body writes its pose back to its transform;
//   4. the touching pairs of this step are compared with the last step's, and the events are
//      delivered, in this order: trigger exits, trigger enters, trigger stays (every step after the
//      enter while the pair overlaps), collision begins (once per pair of colliders that starts
//      touching, with the velocity from before the step). Nothing is called from inside Bullet.
// Events go to the components of both colliders' objects and, for a collider below a body, of the
// body's object too. A trigger reports bodies (dynamic or kinematic) and colliders on bodies; two
// static colliders never meet. Hiding or destroying a collider (or its object) sends the exits of
// its triggers at once, from its onDisable.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"

namespace bp {

class Collider;
class Engine;
class Rigidbody;
class WheelCollider;

struct LineSegment {
  Vec3 from{0};
  Vec3 to{0};
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);  // refuses non-finite values

  // The first collider that is not a trigger on the segment from `from` to `to`.
  bool linecast(const Vec3& from, const Vec3& to, RaycastHit& hit);
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);
  // Linecasts of several segments against one pose of the world (brought up to date once for
  // all), each also passing through the colliders of the bodies in `ignore` (a vehicle sensing
  // past itself). hits[i] answers segments[i]; a segment that meets nothing gets a hit with no
  // collider and an infinite distance. Returns how many met something.
  int linecasts(std::span<const LineSegment> segments, std::span<RaycastHit> hits,
                std::span<const Rigidbody* const> ignore = {});
  // A sphere of `radius` swept from `from` to `to` against static colliders only (colliders
  // without a rigid body, not triggers): true and the first touch in `hit`, where `distance` is
  // how far the sphere's centre travelled before touching and `point` the touch on the surface.
  // A sphere that starts touching reports distance 0.
  bool sphereCastStatic(const Vec3& from, const Vec3& to, float radius, RaycastHit& hit);

  // Collider outlines for a debug view: world-space line segments (pairs of points) of every
  // collider's bounding box, oriented with its object.
  std::vector<Vec3> debugOutlines();

  void fixedStep(Engine& engine, float dt) override;
  // One Bullet step of the same world and nothing else (no transforms, forces, wheels or events):
  // the baseline the benchmark compares fixedStep with.
  void stepBulletOnly(float dt);
  void afterPhysics(Engine& engine) override;

  // --- used by the components ---
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void markDirty(Collider& c);
  void markDirty(Rigidbody& b);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine& engine_;
  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace bp

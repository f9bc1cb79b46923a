/*
 * Shortens the line from the vehicle to the wanted camera position when a static collider blocks
 * it. resolve() stores both the wanted and the applied position, and holds() compares the camera
 * with the latter on the next frame. A rig therefore asks rigPosition() before it computes its
 * pose and calls resolve() afterwards.
 */
#include "game/camera/camera_clearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// The sweep starts inside the vehicle, at its centre of mass (at least at its own origin): never
// in the ground under it.
bp::Vec3 sweepStart(const bp::SceneObject& vehicle) {
  const bp::Vec3 origin = vehicle.transform().position();
  const bp::Rigidbody* body = vehicle.getComponent<bp::Rigidbody>();
  if (!body) return origin;
  const bp::Vec3 com = body->worldCenterOfMass();
  return std::isfinite(com.x) && std::isfinite(com.y) && std::isfinite(com.z) ? com : origin;
}

}  // namespace

bool CameraClearance::holds(const bp::Vec3& current) const {
  return pulled_ && glm::length(current - applied_) < 1e-4f;
}

bp::Vec3 CameraClearance::resolve(bp::Engine& engine, const bp::SceneObject& vehicle, const bp::Vec3& wanted,
                                  float dt) {
  rig_ = wanted;
  bp::PhysicsWorld* physics = engine.service<bp::PhysicsWorld>();
  const bp::Vec3 start = sweepStart(vehicle);
  const bp::Vec3 line = wanted - start;
  const float full = glm::length(line);
  // Written as a negation so that a NaN length lands here too. Resetting distance_ makes the next
  // sweep start without easing.
  if (!physics || !(full > kMinDistance)) {
    pulled_ = false;
    distance_ = -1;
    return applied_ = wanted;
  }
  const bp::Vec3 dir = line / full;
  float allowed = full;
  bp::RaycastHit hit;
  if (physics->sphereCastStatic(start, wanted, kRadius, hit)) allowed = std::max(kMinDistance, hit.distance);
  if (distance_ < 0 || allowed < distance_) {
    distance_ = allowed;  // pulled in at once: never a frame inside the wall
  } else {
    // From 2 towards 4 with dt 0.02 the step is 2 * 0.06, giving 2.12. The clamp stops a long
    // frame from overshooting.
    distance_ += (allowed - distance_) * std::clamp(kEaseOut * dt, 0.0f, 1.0f);
    if (allowed - distance_ < 1e-3f) distance_ = allowed;
  }
  pulled_ = distance_ < full - 1e-4f;
  applied_ = pulled_ ? start + dir * distance_ : wanted;
  return applied_;
}

/*
 * Couples the trailer to its tractor with a damped spring instead of a rigid joint: each fixed
 * step pulls the pin and the mount together, so gap() can be above zero under load.
 */
#include "game/vehicle/trailer_hitch.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

using namespace bp;

void TrailerHitch::describe(TypeBuilder& t) {
  t.field("tractor", &TrailerHitch::tractor)
      .field("pin", &TrailerHitch::pin)
      .field("mount", &TrailerHitch::mount)
      .field("stiffness", &TrailerHitch::stiffness)
      .field("damping", &TrailerHitch::damping);
}

namespace {
// Rotates the offset but applies no object scale, so pin and mount are in world units.
Vec3 worldPoint(const Rigidbody& b, const Vec3& local) { return b.position() + b.rotation() * local; }
}  // namespace

float TrailerHitch::gap() const {
  Rigidbody* self = gameObject().getComponent<Rigidbody>();
  Rigidbody* other = tractor.get();
  // Zero also stands for a missing body, not just a closed hitch.
  if (!self || !other) return 0;
  return glm::length(worldPoint(*self, pin) - worldPoint(*other, mount));
}

void TrailerHitch::fixedUpdate() {
  Rigidbody* self = gameObject().getComponent<Rigidbody>();
  Rigidbody* other = tractor.get();
  if (!self || !other) return;
  const Vec3 a = worldPoint(*self, pin);
  const Vec3 b = worldPoint(*other, mount);
  // Velocities at the points themselves, so the spin of either body is damped too.
  const Vec3 dv = self->pointVelocity(a) - other->pointVelocity(b);
  const Vec3 force = -stiffness * (a - b) - damping * dv;
  self->addForceAtPosition(force, a);
  other->addForceAtPosition(-force, b);
}

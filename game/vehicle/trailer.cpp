/*
 * Sets up the trailer's body once in start(), then on each update matches the wheel visuals to the
 * colliders and renews the motor torque.
 */
#include "game/vehicle/trailer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/vehicle/wheel_visuals.h"

using namespace bp;

void Trailer::describe(TypeBuilder& t) {
  t.field("Wheel_Colliders", &Trailer::Wheel_Colliders)
      .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
      .field("centerOfMass", &Trailer::centerOfMass);
}

void Trailer::start() {
  // The body is reached through the first wheel; with no first wheel, its centre of mass stays as
  // it was.
  if (!Wheel_Colliders.empty() && Wheel_Colliders[0])
    if (Rigidbody* b = Wheel_Colliders[0]->attachedRigidbody()) b->setCenterOfMass(centerOfMass);
  rigid = gameObject().getComponent<Rigidbody>();
  if (Rigidbody* r = rigid.get()) r->setInterpolation(RigidbodyInterpolation::Interpolate);
}

void Trailer::update() {
  syncWheelVisuals(Wheel_Colliders, Wheel_Transforms);
  // Set again every frame, so a wheel that lifts off drops to zero torque.
  for (auto& ref : Wheel_Colliders)
    if (WheelCollider* w = ref.get()) w->setMotorTorque(w->isGrounded() ? kRollTorque : 0.0f);
}

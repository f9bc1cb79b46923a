#include "game/vehicle/easy_suspension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/local_pose.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

using namespace bp;

void EasySuspension::update() {
  PhysicsWorld* world = engine().service<PhysicsWorld>();
  const float g = world ? glm::length(world->gravity()) : 9.81f;
  const float omega = std::clamp(naturalFrequency, 0.0f, 20.0f);
  const float zeta = std::clamp(dampingRatio, 0.0f, 3.0f);
  const Mat4 toLocal = transform().worldToLocalMatrix();
  const auto& wheels = wheels_.of(gameObject());
  onThis_.resize(wheels.size());
  // The wheels share a body (or a few): its centre of mass on this object, once per body.
  const Rigidbody* comBody = nullptr;
  float comY = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = wheels[i];
    const float m = wheel->sprungMass();
    if (m <= 0) continue;  // not weighed yet (before the first physics step)
    JointSpring spring = wheel->suspensionSpring();
    spring.spring = m * omega * omega;
    spring.damper = 2.0f * zeta * std::sqrt(spring.spring * m);
    wheel->setSuspensionSpring(spring);

    if (Rigidbody* body = wheel->attachedRigidbody()) {
      if (body != comBody) {
        comY = (toLocal * Vec4(body->worldCenterOfMass(), 1.0f)).y;
        comBody = body;
      }
      // The wheel's height on this object from the local poses between them: its world pose
      // would be recomputed every frame the vehicle moves.
      Vec3 onThis;
      Quat turned;
      const float wheelY = onThis_[i].get(wheel->transform(), transform(), onThis, turned)
                               ? onThis.y
                               : (toLocal * Vec4(wheel->transform().position(), 1.0f)).y;
      wheel->setForceAppPointDistance(wheel->radius() + comY - wheelY - forceShift);
    }
    if (spring.targetPosition > 0 && spring.spring > 0 && setSuspensionDistance)
      wheel->setSuspensionDistance(m * g / (spring.targetPosition * spring.spring));
  }
}

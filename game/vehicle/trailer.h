#pragma once
// A towed trailer: keeps its visual wheels on its wheel colliders and its wheels turning (a small
// motor torque on the wheels that touch the ground, so they never hold the trailer back).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Rigidbody;
class SceneObject;
class WheelCollider;
}  // namespace bp

class Trailer : public bp::Component {
  BP_COMPONENT(Trailer)
 public:
  static constexpr float kRollTorque = 0.3f;

  std::vector<bp::Ref<bp::WheelCollider>> Wheel_Colliders;
  std::vector<bp::Ref<bp::SceneObject>> Wheel_Transforms;
  bp::Ref<bp::Rigidbody> rigid;
  bp::Vec3 centerOfMass{0, 0, 0};

  void start() override;
  void update() override;
  static void describe(bp::TypeBuilder& t);
};

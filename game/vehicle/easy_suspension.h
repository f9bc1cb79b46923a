#pragma once
// Sets every wheel below this object from a natural frequency and a damping ratio, every frame:
// spring k = m·ω², damper 2·ζ·√(k·m) with m the wheel's sprung mass, the force point lowered by
// forceShift, and (optionally) the travel that puts the wheel at its target position at rest.

#include "engine/core/cached_in_children.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/local_pose.h"

namespace bp {
class WheelCollider;
}

class EasySuspension : public bp::Component {
  BP_COMPONENT(EasySuspension)
 public:
  float naturalFrequency = 10;  // ω, rad/s (0..20)
  float dampingRatio = 0.8f;    // ζ (0..3)
  float forceShift = 0.03f;     // m (-1..1)
  bool setSuspensionDistance = true;

  void update() override;
  static void describe(bp::TypeBuilder& t) {
    t.field("naturalFrequency", &EasySuspension::naturalFrequency)
        .field("dampingRatio", &EasySuspension::dampingRatio)
        .field("forceShift", &EasySuspension::forceShift)
        .field("setSuspensionDistance", &EasySuspension::setSuspensionDistance);
  }

 private:
  bp::CachedInChildren<bp::WheelCollider> wheels_;
  std::vector<bp::PoseInAncestor> onThis_;  // where wheel i sits on this object
};

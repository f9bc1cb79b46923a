#pragma once
// Shows a vehicle's lit lamp lenses while their lights are on: the head-light glass while the
// night lights are active, the brake glass while the brake lights shine, the reversing glass
// while the reversing lights do. Each pair is a light and the object holding its glowing lenses
// (the nodes of the vehicle's lamps model).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/light.h"

class LampGlow : public bp::Component {
  BP_COMPONENT(LampGlow)
 public:
  bp::Ref<bp::Light> head, brake, reverse;
  bp::Ref<bp::SceneObject> headGlow, brakeGlow, reverseGlow;

  void update() override;
  // A light counts as on while it is enabled on an active object and shines at all.
  static bool lit(const bp::Light* l);

  static void describe(bp::TypeBuilder& t) {
    t.field("head", &LampGlow::head)
        .field("brake", &LampGlow::brake)
        .field("reverse", &LampGlow::reverse)
        .field("headGlow", &LampGlow::headGlow)
        .field("brakeGlow", &LampGlow::brakeGlow)
        .field("reverseGlow", &LampGlow::reverseGlow);
  }
};

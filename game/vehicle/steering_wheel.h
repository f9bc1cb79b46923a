#pragma once
// The on-screen steering wheel: turned with one finger around its centre, springing back to the
// middle when let go. GetClampedValue() is the steering it stands for, -1 to 1.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Graphic;
class RectTransform;
struct PointerEvent;
}  // namespace bp

class SteeringWheel : public bp::Component {
  BP_COMPONENT(SteeringWheel)
 public:
  // A finger this close to the centre gives no usable direction: the wheel does not turn.
  static constexpr float kDeadZone = 20.0f;

  bp::Ref<bp::Graphic> UI_Element;
  bp::Ref<bp::RectTransform> rectT;
  bp::Vec2 centerPoint{0, 0};
  float maximumSteeringAngle = 200;
  float wheelReleasedSpeed = 200;
  float wheelAngle = 0;
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;

  float GetClampedValue() const;

  void PressEvent(const bp::PointerEvent& e);
  void DragEvent(const bp::PointerEvent& e);
  void ReleaseEvent(const bp::PointerEvent& e);

  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t);

 private:
  float pointerAngle(bp::Vec2 p) const;
  void turnTo(bp::Vec2 p);
};

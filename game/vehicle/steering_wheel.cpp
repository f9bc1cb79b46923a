/*
 * Turns finger movement around the element's centre into a wheel angle in degrees, positive
 * clockwise. start() hooks the pointer events to the element and measures its centre, which the
 * angle sums rely on. Press stores a reference angle, drag and release add the change since the
 * last one through turnTo(), and update() unwinds the wheel while it is not held and rotates the
 * element to match.
 */
#include "game/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

using namespace bp;

void SteeringWheel::describe(TypeBuilder& t) {
  t.field("UI_Element", &SteeringWheel::UI_Element)
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed);
}

float SteeringWheel::GetClampedValue() const {
  // With a maximum of 200, an angle of -50 gives -0.25; a maximum of 0 gives 0 instead of dividing
  // by zero.
  return maximumSteeringAngle != 0 ? wheelAngle / maximumSteeringAngle : 0.0f;
}

void SteeringWheel::start() {
  Graphic* g = UI_Element.get();
  if (!g) {
    debugLog("SteeringWheel on '" + gameObject().name() + "' needs UI_Element");
    return;
  }
  rectT = g->rectTransform();
  SceneObject& target = g->gameObject();
  EventTrigger* trigger = target.getComponent<EventTrigger>();
  if (!trigger) trigger = &target.addComponent<EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, *this, &SteeringWheel::PressEvent);
  trigger->add(EventTriggerType::Drag, *this, &SteeringWheel::DragEvent);
  trigger->add(EventTriggerType::PointerUp, *this, &SteeringWheel::ReleaseEvent);

  if (RectTransform* r = rectT.get()) {
    // Screen-space overlay: world corners are already screen pixels.
    const auto c = r->worldCorners();
    const float width = c[2].x - c[0].x;
    const float height = c[2].y - c[0].y;
    // Measured once, so it holds only while the element keeps its place on the screen.
    centerPoint = Vec2(c[0].x + width / 2, c[2].y - height / 2);
  }
}

float SteeringWheel::pointerAngle(Vec2 p) const {
  const Vec2 d = p - centerPoint;
  const float len = glm::length(d);
  if (len <= 0) return 0;
  // Degrees away from straight up, 0 to 180, the same on the left as on the right; turnTo()
  // settles the side. The clamp keeps rounding from pushing acos out of its domain, which would
  // give NaN.
  return glm::degrees(std::acos(std::clamp(d.y / len, -1.0f, 1.0f)));
}

void SteeringWheel::PressEvent(const PointerEvent& e) {
  wheelBeingHeld = true;
  wheelPrevAngle = pointerAngle(e.position);
}

void SteeringWheel::turnTo(Vec2 p) {
  const float a = pointerAngle(p);
  if (glm::length(p - centerPoint) > kDeadZone) {
    const float d = a - wheelPrevAngle;
    // Moving from 30 to 40 degrees off the top is clockwise on the right half (+10) but
    // anticlockwise on the left (-10).
    wheelAngle += p.x > centerPoint.x ? d : -d;
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  wheelPrevAngle = a;  // also inside the dead zone, so leaving it causes no jump
}

void SteeringWheel::DragEvent(const PointerEvent& e) { turnTo(e.position); }

void SteeringWheel::ReleaseEvent(const PointerEvent& e) {
  turnTo(e.position);
  wheelBeingHeld = false;
}

void SteeringWheel::update() {
  if (!wheelBeingHeld && wheelAngle != 0.0f) {
    // At 200 degrees per second, a 0.02 s frame takes off 4 degrees.
    const float step = wheelReleasedSpeed * time().deltaTime();
    // Snap rather than overshoot, and swallow float dust from the sum of the steps.
    if (std::abs(step) + 1e-3f >= std::abs(wheelAngle))
      wheelAngle = 0;
    else
      wheelAngle += wheelAngle > 0 ? -step : step;
  }
  // Negated because a positive z rotation turns anticlockwise on screen.
  if (RectTransform* r = rectT.get()) r->gameObject().transform().setLocalEulerAngles(Vec3(0, 0, -wheelAngle));
}

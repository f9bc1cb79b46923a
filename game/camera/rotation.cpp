/*
 * Keeps yaw x and pitch y as the orbit's state and works out the pose from them each frame. update
 * turns touches or the mouse into press, drag and release, which decide isDrag; lateUpdate then
 * changes the angles, clamps the pitch and calls place. isDrag is shared by every instance, so a
 * drag seen by one also stops the idle turning of the others.
 */
#include "game/camera/rotation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/clamp_angle.h"

namespace {
// A release this far from the press on both axes was a real drag.
constexpr float kDragPixels = 5.0f;
constexpr float kCountInterval = 0.02f;
}  // namespace

void Rotation::start() {
  isDrag = false;
  const bp::Vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
  if (const bp::Input* input = engine().service<bp::Input>()) touchDevice = input->touchScreen();
  // The orbit sets the pose itself; the body must not spin the camera.
  if (auto* body = gameObject().getComponent<bp::Rigidbody>()) body->setFreezeRotation(true);
  place();
}

void Rotation::update() {
  if (const bp::Input* input = engine().service<bp::Input>()) handlePointer(*input);
}

void Rotation::handlePointer(const bp::Input& input) {
  if (touchDevice) {
    const auto& touches = input.touches();
    // A second finger is a pinch or a tap elsewhere, never an orbit.
    if (touches.size() >= 2) isDrag = false;
    if (touches.empty()) return;
    const bp::Touch& t = touches[0];
    const bp::Vec3 p{t.position.x, t.position.y, 0};
    if (t.phase == bp::TouchPhase::Began) onPress(p);
    if (t.phase == bp::TouchPhase::Moved) onDragMoved();
    if (t.phase == bp::TouchPhase::Ended || t.phase == bp::TouchPhase::Canceled) onRelease(p);
    return;
  }
  const bp::Vec3 p{input.mousePosition().x, input.mousePosition().y, 0};
  if (input.mouseButtonDown()) onPress(p);
  if (input.mouseButton() && (input.axis("Mouse X") != 0 || input.axis("Mouse Y") != 0)) onDragMoved();
  if (input.mouseButtonUp()) onRelease(p);
}

void Rotation::onPress(const bp::Vec3& pointer) { mouseDownPosition = pointer; }

// StartCounting goes on repeating after a release; left running, it would end the new drag.
void Rotation::onDragMoved() {
  cancelInvoke(&Rotation::StartCounting);
  counter = 0;
  isDrag = true;
}

void Rotation::onRelease(const bp::Vec3& pointer) {
  mouseUpPosition = pointer;
  xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
  yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
  // Both axes must pass: 40 px across and 3 px up ends the drag at once, 40 and 6 leaves the end
  // to StartCounting.
  if (xMouseMoved >= kDragPixels && yMouseMoved >= kDragPixels) {
    // One repetition at a time, however many releases come.
    cancelInvoke(&Rotation::StartCounting);
    invokeRepeating(&Rotation::StartCounting, kCountInterval, kCountInterval);
  } else {
    isDrag = false;
  }
}

void Rotation::StartCounting() {
  // A frame of 0.016 s passes the limit at the first call, one of 0.004 s at the third.
  counter += time().deltaTime();
  if (counter > 0.01f) isDrag = false;
}

void Rotation::lateUpdate() {
  if (!target) return;
  const bp::Input* input = engine().service<bp::Input>();
  if (isDrag && input) {
    if (touchDevice) {
      if (!input->touches().empty()) {
        const bp::Vec2 d = input->touches()[0].deltaPosition;
        x += d.x * xSpeed * 0.008f;
        y -= d.y * ySpeed * 0.008f;
      }
    } else {
      x += input->axis("Mouse X") * xSpeed * 0.02f;
      y -= input->axis("Mouse Y") * ySpeed * 0.02f;
    }
  } else if (!isDrag) {
    // With the default xSpeed of 250 this is 5 degrees per second for each unit of rotationSpeed.
    x += rotationSpeed * time().deltaTime() * xSpeed * 0.02f;
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  place();
}

void Rotation::place() {
  if (!target) return;
  rotation = bp::eulerToQuat({y, x, 0});
  // position holds the full orbit distance; only the transform gets the point that clearance_ may
  // have pulled in.
  position = rotation * bp::Vec3(0, 0, -distance) + target->transform().position();
  transform().setPositionAndRotation(clearance_.resolve(engine(), *target, position, time().deltaTime()), rotation);
}

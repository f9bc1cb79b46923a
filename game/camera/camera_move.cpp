/*
 * Orbits a target by turning drag and zoom input into a yaw x, a pitch y and a radius. A task
 * started by start() waits before it looks up the target and sets the opening yaw. Each update()
 * then reads input, limits the angles, computes the pose and passes it through clearance_, whose
 * remembered position is the base of the next blend.
 */
#include "game/camera/camera_move.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/camera/clamp_angle.h"

void CameraMove::start() {
  const bp::Vec3 e = transform().eulerAngles();
  // The names are crossed on purpose: yaw is the turn about the y axis and pitch the turn about
  // the x axis.
  x = e.y;
  y = e.x;
  // The orbit sets the pose itself; the body must not spin the camera.
  if (auto* body = gameObject().getComponent<bp::Rigidbody>()) body->setFreezeRotation(true);
  startTask(startSequence());
}

bp::Task CameraMove::startSequence() {
  // The vehicle and its mounted cameras are in place by then.
  co_await bp::WaitForSeconds{0.3f};
  if (!isGarage) target = engine().findWithTag("Player");
  x = newXValue;
}

void CameraMove::update() {
  if (!canDrag || !target || !gameObject().getComponent<bp::Camera>()) return;
  if (const bp::Input* input = engine().service<bp::Input>()) readInput(*input);

  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  x = ClampAngle(x, static_cast<float>(xLimMin), static_cast<float>(xLimMax));

  const bp::Quat rotation = bp::eulerToQuat({y, x, 0});
  const bp::Vec3 centre = target->transform().position() + bp::Vec3(0, yOffset, 0);
  // With both angles at 0 and a distance of 1.5, the camera sits 1.5 units from the centre along
  // negative z.
  const bp::Vec3 wanted = rotation * bp::Vec3(0, 0, -distance) + centre;
  const float blend = std::clamp(static_cast<float>(cameraSpeed), 0.0f, 1.0f);
  const bp::Vec3 placed = glm::mix(clearance_.rigPosition(transform().position()), wanted, blend);
  transform().setPositionAndRotation(clearance_.resolve(engine(), *target, placed, time().deltaTime()), rotation);
}

void CameraMove::readInput(const bp::Input& input) {
  // The step is proportional to the radius: an axis value of 0.1 takes 1.0 to 1.1.
  distance += input.axis("Mouse ScrollWheel") * distance;
  // std::clamp needs its low bound not to exceed the high one; if minDistance is the larger,
  // maxDistance wins.
  distance = std::clamp(distance, std::min(minDistance, maxDistance), maxDistance);

  const auto& touches = input.touches();
  if (touches.size() == 1 && touches[0].phase == bp::TouchPhase::Moved) {
    touch = touches[0];
    // At an xSpeed of 175, a drag of 10 gives 10 * 175 * 0.02 = 35 degrees.
    x += touch.deltaPosition.x * xSpeed * 0.02f;
    y -= touch.deltaPosition.y * ySpeed * 0.02f;
  }
  if (touches.size() >= 2 &&
      (touches[0].phase == bp::TouchPhase::Moved || touches[1].phase == bp::TouchPhase::Moved)) {
    curDist = glm::distance(touches[0].position, touches[1].position);
    const float amount = glm::distance(touches[0].deltaPosition, touches[1].deltaPosition) * pinchSpeed;
    // Clamped by the scroll step of the next frame.
    distance += (curDist > lastDist ? amount : -amount) / 10.0f;
    lastDist = curDist;
  }
  if (touches.size() == 2) {
    x += input.axis("Mouse X") * xSpeed * 0.02f;
    y -= input.axis("Mouse Y") * ySpeed * 0.02f;
  }
}

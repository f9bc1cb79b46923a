/*
 * Steps through camPosition and moves the camera there with a task spread over several frames,
 * while lateUpdate turns it to the target. NextTarget and DeActivateTarget change targetPosition
 * first and then call glideToCurrent, which reads it.
 */
#include "game/camera/garage_camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/state/saved_keys.h"

void GarageCamera::update() {
  if (!target) return;
  if (const bp::Input* input = engine().service<bp::Input>(); input && input->keyDown(bp::Key::N)) NextTarget();
}

// After the frame's glide steps, so the view never lags a frame behind the camera's position.
void GarageCamera::lateUpdate() {
  if (bp::SceneObject* t = target.get()) transform().lookAt(t->transform().position());
}

void GarageCamera::NextTarget() {
  // Wraps round: with three viewpoints 0 leads to 1, 1 to 2 and 2 back to 0.
  targetPosition = targetPosition + 1 < static_cast<int>(camPosition.size()) ? targetPosition + 1 : 0;
  glideToCurrent();
}

void GarageCamera::DeActivateTarget() {
  if (targetPosition != 1) return;
  targetPosition = 0;
  glideToCurrent();
}

void GarageCamera::GoTarget(int) { glideToCurrent(); }

void GarageCamera::glideToCurrent() {
  if (const bp::Vec3* end = itemAt(camPosition, targetPosition)) MoveResource(&gameObject(), *end, cameraMoveSpeed);
}

void GarageCamera::MoveResource(bp::SceneObject* moved, bp::Vec3 end, float rate) {
  // A rate of zero or less would never bring t to 1, so the glide would not end.
  if (moved && rate > 0) startTask(glide(moved, end, rate));
}

bp::Task GarageCamera::glide(bp::Ref<bp::SceneObject> moved, bp::Vec3 end, float rate) {
  if (!moved) co_return;
  const bp::Vec3 start = moved->transform().position();
  float t = 0;
  // At rate 2 and 0.3 s a frame t goes 0.6, 1.2; the clamp lands the second step exactly on end.
  do {
    t += time().deltaTime() * rate;
    if (!moved) co_return;
    moved->transform().setPosition(glm::mix(start, end, std::clamp(t, 0.0f, 1.0f)));
    co_await bp::WaitForNextFrame{};
  } while (t < 1);
}

/*
 * Records the target's scale in start; each update then measures the camera distance, turns the
 * target while visible and, within FadeDist, sets its width from that distance.
 */
#include "game/scenery/simple_flare.h"

#include <cstdio>
#include <string>

#include "engine/core/transform.h"
#include "game/scenery/main_camera.h"

namespace {
// A vector as the debug log shows one: "(1.0, 2.5, 3.0)".
std::string vectorText(const bp::Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

void SimpleFlare::start() {
  if (!target) target = &gameObject();
  // Widths are computed from this starting scale, so they don't compound from frame to frame.
  temp = target->transform().localScale();
  if (!cam) cam = mainCameraObject(engine());
  positive = flareType == FlareType::Positive;
}

float SimpleFlare::width() const {
  // With temp.x 2, multiplier 3 and Dist 50, this gives 3, while the sum below gives 3.5.
  if (positive) return multiplier * (temp.x * Dist / 100.0f);
  return temp.x + (Dist / 100.0f) * multiplier;
}

void SimpleFlare::update() {
  if (!target || !cam) return;
  const bp::Vec3 camPos = cam->transform().position();
  Dist = glm::distance(transform().position(), camPos);
  canFade = Dist <= FadeDist;
  if (canCompute) target->transform().lookAt(camPos);
  // Beyond FadeDist the last width set stays.
  if (canFade) {
    target->transform().setLocalScale({width(), temp.y, temp.z});
    debugLog(vectorText(target->transform().localScale()));
  }
}

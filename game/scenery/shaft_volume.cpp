/*
 * Captures the material's starting tint once, then on each visible frame rewrites only its alpha
 * from the camera distance, so red, green and blue stay as they began.
 */
#include "game/scenery/shaft_volume.h"

#include "engine/core/transform.h"
#include "game/scenery/main_camera.h"

namespace {
const std::string kTint = "_TintColor";
}

void ShaftVolume::start() {
  target = mainCameraObject(engine());
  renderer_ = gameObject().getComponent<bp::MeshRenderer>();
  if (bp::Material* m = mat()) mainColor = m->getColor(kTint);
}

void ShaftVolume::update() {
  bp::Material* m = mat();
  if (!target || !m || !canCompute) return;
  distance = glm::distance(transform().position(), target->transform().position());
  // With multiplier 100, a distance of 25 gives alpha 0.25 and 150 gives 1.5.
  m->setColor(kTint, {mainColor.r, mainColor.g, mainColor.b, distance / multiplier});
}

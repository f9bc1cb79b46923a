/*
 * Finds its target once by tag, shortly after the start, then turns to face it each frame and
 * hides its mesh when near. Until that lookup has run, the per-frame step does nothing.
 */
#include "game/level/helper.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

void Helper::start() {
  if (engine().scenes().activeSceneName() == "Garage") {
    destroy(gameObject());
    return;
  }
  startTask(findTarget());
}

bp::Task Helper::findTarget() {
  co_await bp::WaitForSeconds{0.02f};
  Started = true;
  Target = engine().findWithTag("ParkPlace");
}

void Helper::update() {
  if (!Started) return;
  bp::Transform& t = transform();
  // Only the heading counts: the arrow never tips with the ground or the vehicle.
  const bp::Vec3 e = t.eulerAngles();
  t.setEulerAngles({0, e.y, 0});
  bp::SceneObject* target = Target.get();
  if (!target) return;
  // At exactly DistanceToHide the mesh already goes, and nothing here enables it again.
  if (glm::distance(t.position(), target->transform().position()) > DistanceToHide) {
    t.lookAt(target->transform().position());
  } else if (auto* mesh = gameObject().getComponentInChildren<bp::MeshRenderer>()) {
    mesh->setEnabled(false);
  }
}

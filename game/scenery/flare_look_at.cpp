/*
 * Faces the flare to the camera every frame in update, while a separate looping task tests the
 * line of sight at its own slower pace. Both depend on the camera found in start, and the test
 * also on the renderer.
 */
#include "game/scenery/flare_look_at.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/scenery/main_camera.h"

void FlareLookAt::start() {
  cam = mainCameraObject(engine());
  // Raycast is read only here, so changing it later neither starts nor stops the task.
  if (Raycast) startTask(occlusion());
  renderM = gameObject().getComponent<bp::MeshRenderer>();
}

void FlareLookAt::update() {
  if (canCompute && cam) transform().lookAt(cam->transform().position());
}

bp::Task FlareLookAt::occlusion() {
  while (true) {
    // The wait comes before the test, so the renderer keeps its initial state for the first
    // interval.
    co_await bp::WaitForSeconds{updateInterval};
    checkOcclusion();
  }
}

void FlareLookAt::checkOcclusion() {
  bp::PhysicsWorld* world = engine().service<bp::PhysicsWorld>();
  if (!cam || !renderM || !world) return;
  bp::RaycastHit hit;
  const bool blocked = world->linecast(transform().position(), cam->transform().position(), hit);
  renderM->setEnabled(!blocked);
}

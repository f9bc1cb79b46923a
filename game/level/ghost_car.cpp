/*
 * Replays the stored best park as a translucent vehicle. begin() waits for the end of the frame,
 * checks the setting and the manager, loads the recording and picks the model by its vehicle
 * index; build() then copies the visible meshes under a new root. From then on update() advances
 * clock_ and poses that root from the recording. Until both the recording and the ghost exist,
 * update() does nothing and the clock stays at 0.
 */
#include "game/level/ghost_car.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/level/level_links.h"
#include "game/level/parking_level.h"
#include "game/level/replay_recorder.h"
#include "game/state/saved_keys.h"

namespace {

// Whether `o` shows when `root` does: every object from it up to (not including) `root` is active.
bool showsWith(const bp::SceneObject& o, const bp::SceneObject& root) {
  // The root's own state is left out, so a vehicle that is itself inactive can still be copied.
  for (const bp::Transform* t = &o.transform(); t && &t->gameObject() != &root; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

}  // namespace

void GhostCar::start() { startTask(begin()); }

bp::Task GhostCar::begin() {
  // As the recorder: the attempt starts once the vehicle stands at the level's start.
  co_await bp::WaitForEndOfFrame{};
  if (const bp::Store* store = engine().service<bp::Store>(); store && !keys::isYes(keys::get(*store, keys::Ghost)))
    co_return;
  bp::SceneObject* manager = engine().findWithTag("Manager");
  if (!manager) co_return;
  best_ = readBestPark(engine(), currentLevelName(engine()));
  if (!best_) co_return;
  bp::SceneObject* vehicles = Vehicles.get();
  bp::Transform* model = vehicles ? vehicles->transform().child(best_->vehicle) : nullptr;
  if (!model) {
    debugLog("ghost: no vehicle " + std::to_string(best_->vehicle));
    best_.reset();
    co_return;
  }
  build(model->gameObject());
}

void GhostCar::build(bp::SceneObject& model) {
  bp::SceneObject& root = engine().scene().createObject("Ghost");
  ghost_ = &root;
  const bp::Transform& m = model.transform();
  // Expresses each part relative to the model: unrotated, with the model at x = 10 and a part at
  // 11, the local x is 1.
  const bp::Quat inv = glm::inverse(m.rotation());
  for (bp::MeshRenderer* r : model.getComponentsInChildren<bp::MeshRenderer>(true)) {
    bp::SceneObject& src = r->gameObject();
    if (!showsWith(src, model) || !r->enabled() || !r->sharedMaterial()) continue;
    bp::SceneObject& part = engine().scene().createObject(src.name(), &root);
    part.transform().setLocalPosition(inv * (src.transform().position() - m.position()));
    part.transform().setLocalRotation(inv * src.transform().rotation());
    // Parts hang directly under the root, so the scales of their former parents must be folded in.
    part.transform().setLocalScale(src.transform().lossyScale());
    auto& copy = part.addComponent<bp::MeshRenderer>();
    copy.setMesh(r->sharedMesh());
    // A copy of the material, as recolouring the shared one would also tint the real vehicle.
    auto material = std::make_shared<bp::Material>(*r->sharedMaterial());
    material->transparent = true;
    // A pale blue whatever the paint: a ghost, not a second car.
    material->setColor({0.55f, 0.8f, 1.0f, Opacity});
    copy.setSharedMaterial(material);
    copy.color = {1, 1, 1, Opacity};
    copy.castShadows = false;
    copy.receiveShadows = false;
  }
  // Takes the first pose at once, so the ghost does not appear at the origin before the first
  // update.
  const ReplayFrame f = best_->at(0);
  root.transform().setPositionAndRotation(f.vehicle.position, f.vehicle.rotation);
}

void GhostCar::update() {
  bp::SceneObject* g = ghost_.get();
  if (!g || !best_) return;
  clock_ += time().deltaTime();
  const ReplayFrame f = best_->at(clock_);
  g->transform().setPositionAndRotation(f.vehicle.position, f.vehicle.rotation);
}

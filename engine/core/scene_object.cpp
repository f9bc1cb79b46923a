#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_slot.h"
#include "engine/core/type_version.h"

namespace bp {

namespace {
// Every type held here: what a search below an ancestor finds of them may now differ.
void touchComponentTypes(const SceneObject& o) {
  for (const auto& c : o.components()) componentTypeChanged(c->typeSlot());
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children are owned by the scene, not by their parent; just cut the links.
  for (Transform* c : std::vector<Transform*>(transform_.children())) c->setParent(nullptr, false);
  transform_.setParent(nullptr, false);
}

Engine& SceneObject::engine() const { return scene_->engine(); }

bool SceneObject::runsWhilePaused() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject().runsWhilePaused_) return true;
  return false;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!live_) return;
  const Transform* p = transform_.parent();
  updateHierarchyActive(p ? p->gameObject().activeInHierarchy() : true);
}

void SceneObject::updateHierarchyActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !tornDown_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine().componentsChanged();
  touchComponentTypes(*this);
  // Index loops: a hook may add components or children. A hook may also show or hide this very
  // object (an awake that hides its own object): the inner call then did the rest of the subtree,
  // and going on here with the stale state would wake the children of a hidden object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now)
      c->activate();
    else
      c->deactivate();
    if (activeInHierarchy_ != now) return;
  }
  const auto children = transform_.children();
  for (Transform* c : children) c->gameObject().updateHierarchyActive(activeInHierarchy_);
}

void SceneObject::parentChanged() {
  notifyParentChanged();
  if (!live_) return;
  if (!tornDown_) engine().componentsChanged();
  const Transform* p = transform_.parent();
  updateHierarchyActive(p ? p->gameObject().activeInHierarchy() : true);
}

void SceneObject::notifyParentChanged() {
  // The whole moved subtree hears of it: whatever hangs below has a new chain of ancestors.
  touchComponentTypes(*this);
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].get(); !c->destroyPending()) c->onTransformParentChanged();
  for (Transform* c : transform_.children()) c->gameObject().notifyParentChanged();
}

void SceneObject::goLive() {
  // Mark the whole subtree live first, then switch it on from the top.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->live_ = true;
    o->activeInHierarchy_ = false;
    touchComponentTypes(*o);
    for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
  }
  const Transform* p = transform_.parent();
  updateHierarchyActive(p ? p->gameObject().activeInHierarchy() : true);
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  c->setOwner(*this);
  c->setPlace(nextComponentOrder_++, typeSlot(typeid(ref)));
  componentHooks_ |= c->hooks();
  engine().componentsChanged();
  components_.push_back(std::move(c));
  componentTypeChanged(ref.typeSlot());
  if (activeInHierarchy()) ref.activate();
  return ref;
}

void SceneObject::markDestroyPending() {
  destroyPending_ = true;
  for (Transform* c : transform_.children()) c->gameObject().markDestroyPending();
}

void SceneObject::removeComponent(Component& c) {
  const std::size_t slot = c.typeSlot();
  c.deactivate();
  c.runDestroy();
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [&](auto& p) { return p.get() == &c; }),
                    components_.end());
  componentHooks_ = 0;
  for (auto& p : components_) componentHooks_ |= p->hooks();
  engine().componentsChanged();
  componentTypeChanged(slot);
}

void SceneObject::teardown() {
  if (tornDown_) return;
  // Every component of the subtree is disabled first, then all are destroyed.
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
  }
  for (SceneObject* o : subtree) {
    o->destroyPending_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->deactivate();
  }
  for (SceneObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->runDestroy();
    o->activeInHierarchy_ = false;
    o->tornDown_ = true;
    touchComponentTypes(*o);
  }
}

}  // namespace bp

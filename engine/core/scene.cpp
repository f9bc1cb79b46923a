#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace bp {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() { clear(); }

SceneObject& Scene::createObject(std::string name, SceneObject* parent, bool live) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  adopt(o);
  if (parent) o.transform().setParent(&parent->transform(), false);
  if (live) o.goLive();
  return o;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) out.push_back(o.get());
  return out;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* o = findByPath(nameOrPath);
    return o && o->activeInHierarchy() && !o->destroyPending() ? o : nullptr;
  }
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending() && o->name() == nameOrPath) return o.get();
  return nullptr;
}

SceneObject* Scene::findByPath(std::string_view path) const {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->transform().parent() || o->destroyPending() || o->name() != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

void Scene::moveTo(SceneObject& root, Scene& other) {
  if (&other == this) return;
  std::vector<SceneObject*> subtree{&root};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  for (SceneObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    // Its enabled components take their place at the end of the other scene's order.
    for (auto& c : o->components())
      if (c->enabledCalled()) trackHooks(*c, false);
    o->setScene(other);
    other.adopt(*o);
    for (auto& c : o->components())
      if (c->enabledCalled()) other.trackHooks(*c, true);
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
  }
}

void Scene::trackHooks(Component& c, bool enabled) {
  const HookList::Key key{c.gameObject().order(), c.order()};
  for (ComponentHook h : {kHookFixedUpdate, kHookUpdate, kHookLateUpdate}) {
    if (!(c.hooks() & h)) continue;
    if (enabled)
      hooked(h).insert(key, &c, &c.gameObject());
    else
      hooked(h).erase(key, &c);
  }
}

void Scene::freeDestroyed() {
  // Only objects whose teardown ran: one destroyed from an onDestroy (or still queued) gets its
  // disable and destroy hooks first, in the engine's next round.
  auto dying = [](const SceneObject& o) { return o.destroyPending() && o.tornDown(); };
  // Unlink first so that no destructor walks a freed parent or child.
  for (auto& o : objects_)
    if (dying(*o)) {
      Transform* p = o->transform().parent();
      if (p && !dying(p->gameObject())) o->transform().setParent(nullptr, false);
    }
  std::vector<std::unique_ptr<SceneObject>> dead;
  auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                    [&](auto& o) { return !dying(*o); });
  for (auto it = keep; it != objects_.end(); ++it) dead.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  for (auto& o : dead) {
    for (Transform* c : std::vector<Transform*>(o->transform().children()))
      c->setParent(nullptr, false);
  }
  dead.clear();
}

void Scene::clear() {
  // Index loop: a hook may create objects in this scene as it goes; they are torn down too.
  // An object parented under one of another scene (kept across loads) is the top of its own
  // subtree here, so it goes through its hooks too and leaves nothing registered behind.
  for (size_t i = 0; i < objects_.size(); ++i) {
    const Transform* parent = objects_[i]->transform().parent();
    if (!parent || &parent->gameObject().scene() != this) objects_[i]->teardown();
  }
  for (auto& o : objects_) o->transform().cutLinksForClear(*this);
  objects_.clear();
}

}  // namespace bp

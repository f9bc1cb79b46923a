#pragma once
// A scene: the objects of one screen, in creation order. The engine holds the active scene and a
// persistent one for objects kept across loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace bp {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  // A new, empty, active object (live at once unless `live` is false: the loader builds trees
  // that way and brings them to life when complete).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr, bool live = true);

  // The first active object with this tag; nullptr if none.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // The first active object with this name, or a path of names from a root ("HUD/Pause").
  SceneObject* find(std::string_view nameOrPath) const;
  // By path from the roots, active or not.
  SceneObject* findByPath(std::string_view path) const;
  template <class T>
  T* findComponent() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy() && !o->destroyPending())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;

  // --- engine internals ---
  // Moves a root object and its subtree into `other`.
  void moveTo(SceneObject& root, Scene& other);
  // Frees objects whose destruction was requested (after their teardown).
  void freeDestroyed();
  // Tears every object down (disable, destroy) and frees them.
  void clear();
  // The enabled components of this scene whose type overrides `hook` (one of fixedUpdate, update,
  // lateUpdate), in scene order; the engine keeps them as components are enabled and disabled.
  HookList& hooked(ComponentHook hook) { return hooked_[hook == kHookFixedUpdate ? 0 : hook == kHookUpdate ? 1 : 2]; }
  void trackHooks(Component& c, bool enabled);

 private:
  void adopt(SceneObject& o) { o.setOrder(nextOrder_++); }

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  HookList hooked_[3];
  std::uint64_t nextOrder_ = 0;
};

}  // namespace bp

#pragma once
// A scene object: a name, a tag, an active flag, a transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"

namespace bp {

class Scene;
class Engine;

class SceneObject : public EngineObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Its own flag, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return live_ && activeInHierarchy_; }
  // Showing or hiding sends enable/disable to the components of the whole subtree.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->setHooks(hooksOf<T>());
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
  }
  // On this object or a descendant (depth first); inactive objects are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // On this object or a parent.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Objects with this flag keep running while the application is paused (an overlay that covers
  // the game, such as a full-screen advertisement, lives on such an object).
  bool runsWhilePaused() const;
  void setRunsWhilePaused(bool on) { runsWhilePaused_ = on; }

  // --- engine internals ---
  // Brings a freshly built tree to life: awake and enable for its active part.
  void goLive();
  bool live() const { return live_; }
  bool tornDown() const { return tornDown_; }
  void parentChanged();
  void setScene(Scene& s) { scene_ = &s; }
  void markDestroyPending();
  void removeComponent(Component& c);
  // Its place in its scene's order (set by the scene), and the hooks any of its components has.
  std::uint64_t order() const { return order_; }
  void setOrder(std::uint64_t order) { order_ = order; }
  std::uint8_t componentHooks() const { return componentHooks_; }
  // Tears the subtree's components down (disable, destroy) before the object is freed.
  void teardown();

 private:
  Component& attach(std::unique_ptr<Component> c);
  void updateHierarchyActive(bool parentActive);
  void notifyParentChanged();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->gameObject().collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;
  bool runsWhilePaused_ = false;
  bool tornDown_ = false;
  std::uint8_t componentHooks_ = 0;
  std::uint32_t nextComponentOrder_ = 0;
  std::uint64_t order_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace bp

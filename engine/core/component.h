#pragma once
// The base of every component. The engine calls its hooks at fixed moments of the frame
// (see engine.h for the order):
//
//   awake        once, when its object first becomes active in the hierarchy
//   onEnable     after awake, and each time it or its object is shown/enabled again
//   start        once, before its first update (in the frame after it became active)
//   fixedUpdate  every physics step (0.02 s of game time)
//   update       every frame;  lateUpdate  after all updates and sequences of the frame
//   onDisable    when it is disabled, its object hidden, or before it is destroyed
//   onDestroy    when it goes away (end of frame after destroy(), or with its scene)
//   onTransformParentChanged  when its object or an ancestor got a new parent
//
// Physics, visibility, image-effect and pointer hooks are fed by their subsystems.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/task.h"

namespace bp {

class SceneObject;
class Transform;
class Scene;
class Engine;
class Time;
class Log;
class Collider;
struct Collision;
class RenderTexture;
struct PointerEvent;
struct TypeInfo;

// The per-frame hooks the engine calls only on components whose type overrides them.
enum ComponentHook : std::uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kHookVisibility = 8,  // onBecameVisible / onBecameInvisible
  kAllHooks = 15,
};

// Declares the component's type name; put it at the top of every component class.
#define BP_COMPONENT(Type)                                   \
 public:                                                     \
  static constexpr std::string_view kTypeName = #Type;      \
  std::string_view typeName() const override { return kTypeName; }

class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view typeName() const = 0;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  Scene& scene() const;
  Time& time() const;
  Log& log() const;
  // Writes one line to the debug log.
  void debugLog(std::string_view line) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool paused) {}
  // Its object or one of the object's ancestors was given a new parent (awake or not yet).
  virtual void onTransformParentChanged() {}

  // Physics (after each step): trigger enter/stay/exit with the other collider; collision begin.
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onCollisionEnter(const Collision& collision) {}

  // Rendering: a renderer on this object became visible to some camera / to none any more.
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  // Image effect on a camera: draw `source` into `destination` (through a material).
  // Return false if this component is not an image effect (the default).
  virtual bool onRenderImage(RenderTexture& source, RenderTexture& destination) { return false; }

  // Pointer events on a UI element of this object.
  virtual void onPointerDown(const PointerEvent& e) {}
  virtual void onPointerUp(const PointerEvent& e) {}
  virtual void onPointerClick(const PointerEvent& e) {}
  virtual void onBeginDrag(const PointerEvent& e) {}
  virtual void onDrag(const PointerEvent& e) {}
  virtual void onEndDrag(const PointerEvent& e) {}

  // Timed sequences (task.h). Starting one on a hidden object logs and does nothing.
  TaskHandle startTask(Task task);
  void stopTask(TaskHandle& handle);  // also clears the handle
  void stopAllTasks();
  bool isRunning(TaskHandle handle) const;

  // Delayed calls of a member function on game time, cancelled by naming the member.
  template <class T>
  void invoke(void (T::*fn)(), float delay) {
    scheduleCall(static_cast<MemberFn>(fn), delay, -1.0f);
  }
  template <class T>
  void invokeRepeating(void (T::*fn)(), float delay, float interval) {
    scheduleCall(static_cast<MemberFn>(fn), delay, interval);
  }
  template <class T>
  void cancelInvoke(void (T::*fn)()) {
    cancelCalls(static_cast<MemberFn>(fn), false);
  }
  void cancelInvoke() { cancelCalls(nullptr, true); }
  template <class T>
  bool isInvoking(void (T::*fn)()) const {
    return hasCall(static_cast<MemberFn>(fn));
  }

  // Destroys at the end of the frame.
  void destroy(SceneObject& object) const;
  void destroy(Component& component) const;

  // --- engine internals ---
  using MemberFn = void (Component::*)();
  void setOwner(SceneObject& o) { owner_ = &o; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enabledCalled() const { return enabledCalled_; }
  // The object became active: awake if needed, then enable.
  void activate();
  // The object became inactive (or the component goes away): disable and stop sequences.
  void deactivate();
  void runStart();
  void runDestroy();
  void markDestroyPending() { destroyPending_ = true; }
  // Which per-frame hooks this component's type overrides (all, unless its type was seen).
  std::uint8_t hooks() const { return hooks_; }
  void setHooks(std::uint8_t hooks) { hooks_ = hooks; }
  // Its place among its object's components, and the number of its concrete type.
  std::uint32_t order() const { return order_; }
  std::size_t typeSlot() const { return typeSlot_; }
  void setPlace(std::uint32_t order, std::size_t typeSlot) {
    order_ = order;
    typeSlot_ = typeSlot;
  }

 private:
  void scheduleCall(MemberFn fn, float delay, float interval);
  void cancelCalls(MemberFn fn, bool all);
  bool hasCall(MemberFn fn) const;
  void callEnable();
  void callDisable();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not since
  bool destroyed_ = false;
  std::uint8_t hooks_ = kAllHooks;
  std::uint32_t order_ = 0;
  std::size_t typeSlot_ = 0;
};

namespace detail {
// Whether T has its own `Hook` (a pointer to the member names a class other than Component). A
// hook it cannot see (private, overloaded) counts as its own: calling it is always correct.
#define BP_OWN_HOOK(Hook)                                                                   \
  template <class T>                                                                         \
  constexpr bool ownHook_##Hook() {                                                          \
    if constexpr (requires { &T::Hook; })                                                    \
      return !std::is_same_v<decltype(&T::Hook), decltype(&Component::Hook)>;               \
    else                                                                                     \
      return true;                                                                           \
  }
BP_OWN_HOOK(fixedUpdate)
BP_OWN_HOOK(update)
BP_OWN_HOOK(lateUpdate)
BP_OWN_HOOK(onBecameVisible)
BP_OWN_HOOK(onBecameInvisible)
#undef BP_OWN_HOOK
}  // namespace detail

// The per-frame hooks type T overrides, found from the type itself: no component has to declare
// them. addComponent<T> and the type registry stamp this on every component they make.
template <class T>
constexpr std::uint8_t hooksOf() {
  std::uint8_t m = 0;
  if (detail::ownHook_fixedUpdate<T>()) m |= kHookFixedUpdate;
  if (detail::ownHook_update<T>()) m |= kHookUpdate;
  if (detail::ownHook_lateUpdate<T>()) m |= kHookLateUpdate;
  if (detail::ownHook_onBecameVisible<T>() || detail::ownHook_onBecameInvisible<T>()) m |= kHookVisibility;
  return m;
}

// The component as a T, or null: what dynamic_cast<T*> gives, but the answer is remembered per
// concrete type, so component lookups on hot paths pay one typeid and a table probe instead of a
// cast that compares type names across libraries. The table is per thread and only a cache: a
// clash just asks dynamic_cast again.
template <class T>
T* componentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);
  } else {
    if (!c) return nullptr;
    struct Entry {
      const std::type_info* type;
      bool is;
    };
    static thread_local Entry cache[64];
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (e.type != type) e = {type, dynamic_cast<T*>(c) != nullptr};
    return e.is ? static_cast<T*>(c) : nullptr;
  }
}

}  // namespace bp

#pragma once
// The engine: clocks, scenes, objects, sequences and the subsystems, run one frame at a time.
//
// The order of one frame (Engine::frame), kept true here and nowhere else. In brackets, the
// Subsystem hook that runs at that place and who uses it:
//
//   1. Platform events [pollEvents]: the platform's event pump (window, touches, keys, gamepads,
//      focus; a requested resolution is applied), the script's input, then Input makes the
//      frame's state (touches, keys pressed and released this frame, accelerometer, axes).
//      Then pointer events to UI elements [dispatchPointerEvents: the UI].
//   2. Pending starts: components that became active since the last frame get start() before
//      their first update. (Awake and enable ran when they appeared.)
//   3. Physics: while the scaled time owed to physics holds a fixed step (0.02 s): fixedUpdate of
//      every component, then [fixedStep: physics] one Bullet step and its buffered trigger
//      enter/stay/exit and collision-begin events. Then, once, stepped or not [afterPhysics:
//      physics interpolation]: interpolated bodies take the pose between their last two steps.
//   4. update() of every enabled, started component on an active object.
//   5. Sequences waiting for the next frame or whose wait ran out resume; due delayed calls run.
//   6. lateUpdate(). Then [afterLateUpdate: the audio update] sources and the listener take the
//      frame's final poses, volumes and pitches.
//   7. Render [render]: cameras in depth order, visibility events, image effects (the renderer),
//      then the UI layer (the UI).
//   8. Sequences waiting for the end of the frame resume.
//   9. Deferred destruction; a requested scene change happens here (the old scene is torn down,
//      the new one built; its components start next frame).
//  10. [endFrame: the store] the store flushes what changed, at most about once a second.
//
// Game time is scaled by the time scale; at 0 the physics, the game clock, game-time sequences and
// delayed calls stand still while real-time waits and the UI go on. The frame time is capped at
// 1/3 s. While the application is paused (pushPause) no game time passes and only objects that
// run while paused (an overlay) are updated; rendering goes on.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/type_slot.h"

namespace bp {

struct Template;

struct EngineConfig {
  std::vector<std::filesystem::path> assetRoots;
  bool echoLog = true;  // print log lines (tests keep them in memory only)
  bool devMode = false;  // --dev: developer keys
  bool noAds = false;    // --no-ads: no advertisements at all
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Log& log() { return log_; }
  Time& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  TypeRegistry& types() { return types_; }
  Assets& assets() { return assets_; }
  SceneManager& scenes() { return scenes_; }
  Screen& screen() { return screen_; }

  Scene& scene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Subsystems run in the frame in the order added; each is also a service of its own type.
  template <class T>
  T& addSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    provide<T>(&ref);
    subsystems_.push_back(std::move(s));
    return ref;
  }
  // Makes `service` findable by type (the store, the input state, the physics world...).
  template <class T>
  void provide(T* service) {
    const size_t slot = typeSlotOf<T>();
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = service;
  }
  template <class T>
  T* service() const {
    const size_t slot = typeSlotOf<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }

  // One frame of `rawSeconds` of real time, in the order written above.
  void frame(double rawSeconds);
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // The application is covered (window lost focus, a full-screen advertisement). Counted: every
  // push needs its pop.
  void pushPause();
  void popPause();
  bool applicationPaused() const { return pauseCount_ > 0; }

  // Objects in the active scene, then in the persistent one.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  SceneObject* find(std::string_view nameOrPath) const;

  // A copy of a template at a pose, named after it with "(Clone)" appended. Logs and returns
  // nullptr if the template is broken.
  SceneObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);
  // Destruction takes effect at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void keepAcrossLoads(SceneObject& object);

  // The enabled components (on active objects) of exactly type T, in the order they were enabled.
  // Subsystems read these instead of walking every object each frame.
  template <class T>
  const std::vector<Component*>& enabledOfType() const {
    static const std::vector<Component*> none;
    const size_t slot = typeSlotOf<T>();
    return slot < enabled_.size() ? enabled_[slot] : none;
  }

  // Changes whenever a component is added, removed, enabled, disabled or marked for destruction, and
  // whenever an object changes parent or turns active or inactive in the hierarchy: whoever keeps a
  // list derived from components (a subsystem, a CachedInChildren) rebuilds it only then.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // --- internals used by objects, components and the scene manager ---
  void trackEnabled(Component& c, bool enabled);
  void componentsChanged() { ++componentsVersion_; }
  void queueStart(Component& c);
  bool mayRun(const Component& c) const;
  void replaceActiveScene(std::unique_ptr<Scene> scene);
  void notifySceneUnloading(Scene& s);
  void notifySceneLoaded(Scene& s);
  // Runs a component hook, logging instead of crashing when it throws.
  template <class F>
  void guarded(Component& c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportHookError(c, hook, e.what());
    }
  }

 private:
  template <class F>
  void forEachRunnable(ComponentHook hook, F&& f);
  void runPendingStarts();
  void notifyPause(bool paused);
  void processDestroyQueue();
  void reportHookError(Component& c, const char* hook, const char* what);

  EngineConfig config_;
  Log log_;
  Time time_;
  Scheduler scheduler_;
  TypeRegistry types_;
  Assets assets_;
  Screen screen_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<void*> services_;                  // by type slot
  std::vector<std::vector<Component*>> enabled_;  // by the component's type slot
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::uint64_t componentsVersion_ = 0;
  int pauseCount_ = 0;
  bool quit_ = false;
};

}  // namespace bp

#include "engine/core/engine.h"

#include <algorithm>
#include <iterator>

#include "engine/core/scene_loader.h"
#include "engine/core/template.h"

namespace bp {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      scheduler_(time_, log_),
      assets_(log_),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(*this, "")),
      scenes_(*this) {
  log_.setEcho(config_.echoLog);
  for (auto& r : config_.assetRoots) assets_.addRoot(r);
  registerTemplateLoader(assets_);
}

Engine::~Engine() {
  for (auto& s : subsystems_) s->shutdown(*this);
  notifySceneUnloading(*active_);
  active_->clear();
  persistent_->clear();
  // Subsystems go in reverse order: later ones may use earlier ones.
  while (!subsystems_.empty()) subsystems_.pop_back();
}

void Engine::reportHookError(Component& c, const char* hook, const char* what) {
  log_.write(std::string("error in ") + std::string(c.typeName()) + "." + hook + " on '" +
             c.gameObject().name() + "': " + what);
}

bool Engine::mayRun(const Component& c) const {
  // A component on its way out runs no more sequences or delayed calls, as it gets no updates.
  if (c.destroyPending()) return false;
  return pauseCount_ == 0 || c.gameObject().runsWhilePaused();
}

template <class F>
void Engine::forEachRunnable(ComponentHook hook, F&& f) {
  // Only components whose type overrides the hook are listed; the checks are those a walk over
  // every object would make.
  for (Scene* s : {persistent_.get(), active_.get()}) {
    s->hooked(hook).forEach([&](Component& c) {
      if (!c.enabled() || !c.started() || c.destroyPending()) return;
      const SceneObject& o = c.gameObject();
      if (!o.activeInHierarchy()) return;
      if (pauseCount_ > 0 && !o.runsWhilePaused()) return;
      f(c);
    });
  }
}

void Engine::trackEnabled(Component& c, bool enabled) {
  ++componentsVersion_;
  c.scene().trackHooks(c, enabled);
  if (enabled_.size() <= c.typeSlot()) enabled_.resize(c.typeSlot() + 1);
  auto& list = enabled_[c.typeSlot()];
  if (enabled) {
    list.push_back(&c);
  } else {
    // From the back: what is switched off is most often what was switched on last (a flashing
    // light), and each component is listed once.
    auto it = std::find(list.rbegin(), list.rend(), &c);
    if (it != list.rend()) list.erase(std::next(it).base());
  }
}

void Engine::queueStart(Component& c) { pendingStarts_.emplace_back(&c); }

void Engine::runPendingStarts() {
  // Index loop: a start() may create objects whose components queue here too; they start now.
  // Components behind an application pause wait for it to end.
  std::vector<Ref<Component>> held;
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c || c->started() || !c->isActiveAndEnabled() || c->destroyPending()) continue;
    if (!mayRun(*c)) {
      held.push_back(pendingStarts_[i]);
      continue;
    }
    c->runStart();
  }
  pendingStarts_ = std::move(held);
}

void Engine::frame(double rawSeconds) {
  const bool paused = pauseCount_ > 0;
  time_.beginFrame(rawSeconds, paused);

  // 1. Platform events, then pointer events.
  for (auto& s : subsystems_) s->pollEvents(*this);
  for (auto& s : subsystems_) s->dispatchPointerEvents(*this);

  // 2. Pending starts.
  runPendingStarts();

  // 3. Physics, one fixed step at a time.
  if (!paused) {
    double& debt = time_.physicsDebt();
    const double step = Time::kFixedStep;
    while (debt >= step - 1e-9) {
      debt -= step;
      time_.beginFixedStep();
      forEachRunnable(kHookFixedUpdate, [&](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
      for (auto& s : subsystems_) s->fixedStep(*this, static_cast<float>(step));
      time_.endFixedStep();
    }
    if (debt < 0) debt = 0;
    for (auto& s : subsystems_) s->afterPhysics(*this);
  }

  // 4. Update.
  forEachRunnable(kHookUpdate, [&](Component& c) { guarded(c, "update", [&] { c.update(); }); });

  // 5. Sequences and delayed calls.
  auto mayRunFn = [this](const Component& c) { return mayRun(c); };
  scheduler_.runFrame(mayRunFn);

  // 6. Late update.
  forEachRunnable(kHookLateUpdate, [&](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });
  for (auto& s : subsystems_) s->afterLateUpdate(*this);

  // 7. Render.
  for (auto& s : subsystems_) s->render(*this);

  // 8. End of frame sequences.
  scheduler_.runEndOfFrame(mayRunFn);

  // 9. Deferred destruction, then a requested scene change.
  processDestroyQueue();
  scenes_.applyPending();

  // 10. Subsystems' end of frame (the store flush).
  for (auto& s : subsystems_) s->endFrame(*this);
}

void Engine::processDestroyQueue() {
  // onDestroy may destroy more; loop until quiet.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
       ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) c->gameObject().removeComponent(*c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (SceneObject* o = r.get()) o->teardown();
    // A child of a destroyed object that was moved away from it before the end of the frame is
    // still on its way out: tear it down too, or it would linger hidden for ever.
    for (Scene* s : {active_.get(), persistent_.get()})
      for (size_t i = 0; i < s->objects().size(); ++i)
        if (SceneObject* o = s->objects()[i].get(); o->destroyPending() && !o->tornDown()) o->teardown();
    active_->freeDestroyed();
    persistent_->freeDestroyed();
  }
}

void Engine::destroy(SceneObject& object) {
  if (object.destroyPending()) return;
  object.markDestroyPending();
  ++componentsVersion_;
  destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyPending()) return;
  component.markDestroyPending();
  ++componentsVersion_;
  destroyComponents_.emplace_back(&component);
}

void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.transform().root().gameObject();
  if (&root.scene() == persistent_.get()) return;
  root.scene().moveTo(root, *persistent_);
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  if (SceneObject* o = active_->findWithTag(tag)) return o;
  return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  auto out = active_->findAllWithTag(tag);
  for (SceneObject* o : persistent_->findAllWithTag(tag)) out.push_back(o);
  return out;
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (SceneObject* o = active_->find(nameOrPath)) return o;
  return persistent_->find(nameOrPath);
}

SceneObject* Engine::instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
  std::string error;
  Scene& s = parent ? parent->scene() : *active_;
  SceneObject* o = instantiateTemplate(s, t, parent, &position, &rotation, &error);
  if (!o) log_.write("cannot copy template '" + t.name + "': " + error);
  return o;
}

SceneObject* Engine::instantiate(const Template& t, SceneObject* parent) {
  std::string error;
  Scene& s = parent ? parent->scene() : *active_;
  SceneObject* o = instantiateTemplate(s, t, parent, nullptr, nullptr, &error);
  if (!o) log_.write("cannot copy template '" + t.name + "': " + error);
  return o;
}

void Engine::pushPause() {
  if (pauseCount_++ == 0) notifyPause(true);
}

void Engine::popPause() {
  if (pauseCount_ > 0 && --pauseCount_ == 0) notifyPause(false);
}

void Engine::notifyPause(bool paused) {
  for (auto& s : subsystems_) s->applicationPaused(*this, paused);
  for (Scene* sc : {persistent_.get(), active_.get()})
    for (size_t i = 0; i < sc->objects().size(); ++i) {
      SceneObject* o = sc->objects()[i].get();
      if (!o->activeInHierarchy()) continue;
      for (size_t j = 0; j < o->components().size(); ++j) {
        Component* c = o->components()[j].get();
        if (c->isActiveAndEnabled())
          guarded(*c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
      }
    }
}

void Engine::notifySceneUnloading(Scene& s) {
  for (auto& sub : subsystems_) sub->sceneUnloading(*this, s);
}
void Engine::notifySceneLoaded(Scene& s) {
  for (auto& sub : subsystems_) sub->sceneLoaded(*this, s);
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene) {
  notifySceneUnloading(*active_);
  active_->clear();
  active_ = std::move(scene);
}

}  // namespace bp

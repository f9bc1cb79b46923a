/*
 * Moves a component through its lifecycle and forwards tasks, delayed calls and destruction to the
 * engine and its scheduler. activate() leads through awake and onEnable to a queued start, while
 * deactivate() and runDestroy() wind it down. The flags keep awake, start and onDestroy to one run
 * each and pair onEnable with onDisable. These hooks are called through Engine::guarded.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_version.h"

namespace bp {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
Scene& Component::scene() const { return owner_->scene(); }
Time& Component::time() const { return engine().time(); }
Log& Component::log() const { return engine().log(); }
void Component::debugLog(std::string_view line) const { engine().log().write(line); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// On an inactive object only the flag changes, and activate() reads it later. Unlike deactivate(),
// disabling here does not itself stop running tasks.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  if (on)
    callEnable();
  else
    callDisable();
}

void Component::activate() {
  if (destroyed_) return;
  Engine& e = engine();
  if (!awoken_) {
    // Set before the hook, so an activate() reached from inside awake() does not run it twice.
    awoken_ = true;
    e.guarded(*this, "awake", [&] { awake(); });
  }
  // awake() may have hidden the object or disabled this component.
  if (enabled_ && owner_->activeInHierarchy()) callEnable();
}

void Component::deactivate() {
  if (enabledCalled_) callDisable();
  // Done even if onEnable never ran: startTask() checks that the object is active, not that the
  // component is enabled.
  engine().scheduler().stopAll(*this);
}

void Component::callEnable() {
  if (enabledCalled_) return;
  // Set before onEnable runs, so a setEnabled(false) inside that hook still reaches onDisable.
  enabledCalled_ = true;
  Engine& e = engine();
  e.trackEnabled(*this, true);
  e.guarded(*this, "onEnable", [&] { onEnable(); });
  // A component disabled and enabled again before its start comes here twice; runStart() ignores
  // the second call.
  if (!started_) e.queueStart(*this);
}

void Component::callDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  engine().trackEnabled(*this, false);
  engine().guarded(*this, "onDisable", [&] { onDisable(); });
}

void Component::runStart() {
  if (started_) return;
  started_ = true;
  engine().guarded(*this, "start", [&] { start(); });
}

// Does not run onDisable; deactivate() has to do that. A component that never awoke gets no
// onDestroy.
void Component::runDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  destroyPending_ = true;
  // Moves the type's stamp, so a CachedInChildren list of a final type is searched again rather
  // than keeping this pointer.
  componentTypeChanged(typeSlot());
  Engine& e = engine();
  if (awoken_) e.guarded(*this, "onDestroy", [&] { onDestroy(); });
  e.scheduler().forget(*this);
}

TaskHandle Component::startTask(Task task) {
  if (!owner_) return {};
  if (!owner_->activeInHierarchy() || destroyed_) {
    debugLog(std::string("cannot start a task on ") + owner_->name() + ": the object is inactive");
    return {};
  }
  return engine().scheduler().start(*this, std::move(task));
}

void Component::stopTask(TaskHandle& handle) {
  engine().scheduler().stop(handle);
  handle = {};
}

void Component::stopAllTasks() { engine().scheduler().stopAll(*this); }

bool Component::isRunning(TaskHandle handle) const { return engine().scheduler().isRunning(handle); }

void Component::scheduleCall(MemberFn fn, float delay, float interval) {
  if (destroyed_) return;
  engine().scheduler().addCall(*this, fn, delay, interval);
}

void Component::cancelCalls(MemberFn fn, bool all) { engine().scheduler().cancelCalls(*this, fn, all); }

bool Component::hasCall(MemberFn fn) const { return engine().scheduler().hasCall(*this, fn); }

void Component::destroy(SceneObject& object) const { engine().destroy(object); }
void Component::destroy(Component& component) const { engine().destroy(component); }

}  // namespace bp

/*
 * Keeps the components' coroutines and delayed member calls in two lists and advances them in
 * passes over each frame. A started sequence runs at once; when it suspends, its promise tells
 * what it waits for, and the record keeps the deadline and frame number that run() tests later. An
 * awaited sequence becomes a record of its own, whose end resumes the parent. Resuming goes by
 * index, since a sequence can start others and reallocate the list, and dead records stay in place
 * until no pass is active.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace bp {

namespace {
// Game time is summed in doubles; a wait of exactly N frames' worth must not miss by rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  // Each record owns its own coroutine frame: destroying a parent's frame does not free the child
  // it awaits.
  for (auto& t : tasks_)
    if (!t.dead && t.handle) t.handle.destroy();
}

TaskHandle Scheduler::start(Component& owner, Task task) {
  // Ownership moves from the Task to the record here; an empty Task gives handle 0. The sequence
  // may already have ended when the handle is returned.
  Task::Handle h = task.release();
  if (!h) return {};
  const uint64_t id = nextId_++;
  tasks_.push_back(TaskRecord{id, &owner, h});
  resume(tasks_.size() - 1);
  return TaskHandle{id};
}

Scheduler::TaskRecord* Scheduler::findTask(uint64_t id) {
  for (auto& t : tasks_)
    if (t.id == id && !t.dead) return &t;
  return nullptr;
}

bool Scheduler::isRunning(TaskHandle handle) const {
  for (auto& t : tasks_)
    if (t.id == handle.id && !t.dead) return true;
  return false;
}

void Scheduler::resume(size_t index) {
  Task::Handle h = tasks_[index].handle;
  tasks_[index].kind = WaitKind::None;  // "running": a stop() now only marks it
  h.promise().waitKind = WaitKind::None;
  ++depth_;
  h.resume();
  --depth_;
  afterResume(index);
}

void Scheduler::afterResume(size_t index) {
  TaskRecord& rec = tasks_[index];
  // Tested first: stop() could not free a frame that was still executing, so it is freed here,
  // once control is back.
  if (rec.dead) {  // stopped while it ran
    rec.handle.destroy();
    rec.handle = {};
    return;
  }
  auto& promise = rec.handle.promise();
  if (rec.handle.done()) {
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        log_.write(std::string("task of ") + std::string(rec.owner->typeName()) +
                   " ended with an error: " + e.what());
      } catch (...) {
        log_.write(std::string("task of ") + std::string(rec.owner->typeName()) +
                   " ended with an unknown error");
      }
    }
    finish(index);
    return;
  }
  rec.kind = promise.waitKind;
  rec.frame = time_.frameCount();
  switch (rec.kind) {
    case WaitKind::GameTime: rec.deadline = time_.timeAsDouble() + promise.waitSeconds; break;
    case WaitKind::RealTime: rec.deadline = time_.unscaledTimeAsDouble() + promise.waitSeconds; break;
    case WaitKind::Child: {
      // rec.kind is already Child, which finish() needs: a child that never waits ends inside the
      // resume() below and resumes this parent from there. rec must not be used after push_back,
      // which may move the records.
      Task::Handle child = std::exchange(promise.child, {});
      const uint64_t parentId = rec.id;
      const uint64_t id = nextId_++;
      tasks_.push_back(TaskRecord{id, rec.owner, child, parentId});
      resume(tasks_.size() - 1);
      break;
    }
    case WaitKind::None:
      // An awaiter we do not know: treat it as a wait for the next frame.
      rec.kind = WaitKind::NextFrame;
      break;
    default: break;
  }
}

void Scheduler::finish(size_t index) {
  const uint64_t id = tasks_[index].id;
  const uint64_t parent = tasks_[index].parent;
  tasks_[index].handle.destroy();
  tasks_[index].handle = {};
  tasks_[index].dead = true;
  if (parent == 0) return;
  // The parent resumes within this call, also when the child ended with an error.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].id == parent && !tasks_[i].dead && tasks_[i].kind == WaitKind::Child) {
      (void)id;
      resume(i);
      return;
    }
  }
}

void Scheduler::stop(TaskHandle handle) {
  if (!handle) return;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    TaskRecord& rec = tasks_[i];
    if (rec.id != handle.id || rec.dead) continue;
    rec.dead = true;
    // None means the sequence is on the call stack now, as when it stops itself. Its frame must
    // survive until it suspends, so afterResume() destroys it.
    const bool running = rec.kind == WaitKind::None;
    if (!running) {
      rec.handle.destroy();
      rec.handle = {};
    }
    // A sequence that awaits another takes its child with it.
    for (size_t j = 0; j < tasks_.size(); ++j)
      if (tasks_[j].parent == handle.id && !tasks_[j].dead) stop(TaskHandle{tasks_[j].id});
    return;
  }
}

void Scheduler::stopAll(const Component& owner) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].owner == &owner && !tasks_[i].dead) stop(TaskHandle{tasks_[i].id});
  compact();
}

void Scheduler::addCall(Component& owner, Component::MemberFn fn, float delay, float interval) {
  // A negative delay counts as 0. The stored frame holds the call back: added with delay 0 in
  // frame 7, it runs in frame 8 at the earliest.
  calls_.push_back(CallRecord{&owner, fn, time_.timeAsDouble() + std::max(0.0f, delay), interval,
                              time_.frameCount()});
}

void Scheduler::cancelCalls(const Component& owner, Component::MemberFn fn, bool all) {
  for (auto& c : calls_)
    if (c.owner == &owner && (all || c.fn == fn)) c.dead = true;
  compact();
}

bool Scheduler::hasCall(const Component& owner, Component::MemberFn fn) const {
  for (auto& c : calls_)
    if (!c.dead && c.owner == &owner && c.fn == fn) return true;
  return false;
}

void Scheduler::forget(const Component& owner) {
  // During a pass the records outlive this call, but they are dead, and run() tests that before it
  // touches the owner.
  stopAll(owner);
  cancelCalls(owner, nullptr, true);
}

void Scheduler::run(bool endOfFrame, const std::function<bool(const Component&)>& mayRun) {
  ++depth_;
  const uint64_t frame = time_.frameCount();
  const double now = time_.timeAsDouble();
  const double real = time_.unscaledTimeAsDouble();
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    const TaskRecord& rec = tasks_[i];
    if (rec.dead || !mayRun(*rec.owner)) continue;
    bool ready = false;
    if (endOfFrame) {
      // No frame test here, so a wait begun earlier in this frame ends in this frame.
      ready = rec.kind == WaitKind::EndOfFrame;
    } else if (frame > rec.frame) {
      switch (rec.kind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::GameTime: ready = now >= rec.deadline - kTimeEpsilon; break;
        case WaitKind::RealTime: ready = real >= rec.deadline - kTimeEpsilon; break;
        default: break;
      }
    }
    if (ready) resume(i);
  }
  if (!endOfFrame) {
    const size_t m = calls_.size();
    for (size_t i = 0; i < m; ++i) {
      CallRecord& c = calls_[i];
      if (c.dead || frame <= c.frame || now < c.due - kTimeEpsilon || !mayRun(*c.owner)) continue;
      // Copied out, and the record updated, before the call: fn may add calls and reallocate the
      // list, leaving c dangling.
      Component* owner = c.owner;
      Component::MemberFn fn = c.fn;
      if (c.interval > 0) {
        // Stepping from the due time avoids drift: due 1.0 with interval 0.5 becomes 1.5 even when
        // run at 1.01. A call several intervals late runs once per frame until it has caught up.
        c.due += c.interval;
      } else {
        c.dead = true;
      }
      // Guarded like every hook: a throw here would escape the frame with depth_ raised for
      // good, and nothing would be compacted again.
      owner->engine().guarded(*owner, "invoke", [&] { (owner->*fn)(); });
    }
  }
  --depth_;
  compact();
}

void Scheduler::runFrame(const std::function<bool(const Component&)>& mayRun) { run(false, mayRun); }
void Scheduler::runEndOfFrame(const std::function<bool(const Component&)>& mayRun) {
  run(true, mayRun);
}

void Scheduler::compact() {
  if (depth_ > 0) return;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t.dead; }),
               tasks_.end());
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c.dead; }),
               calls_.end());
}

}  // namespace bp

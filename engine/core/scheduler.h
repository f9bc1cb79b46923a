#pragma once
// Runs the timed sequences and delayed calls of all components (see task.h).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace bp {

class Time;
class Log;

class Scheduler {
 public:
  Scheduler(Time& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();

  // Takes the sequence and runs it up to its first wait.
  TaskHandle start(Component& owner, Task task);
  void stop(TaskHandle handle);
  void stopAll(const Component& owner);
  bool isRunning(TaskHandle handle) const;

  void addCall(Component& owner, Component::MemberFn fn, float delay, float interval);
  void cancelCalls(const Component& owner, Component::MemberFn fn, bool all);
  bool hasCall(const Component& owner, Component::MemberFn fn) const;
  // Forgets everything of a component that goes away.
  void forget(const Component& owner);

  // Frame step 5: sequences whose wait is over resume, then due delayed calls run.
  // `mayRun` tells whether a component may run now (false for the scene behind a pause).
  void runFrame(const std::function<bool(const Component&)>& mayRun);
  // Frame step 8: sequences waiting for the end of the frame resume.
  void runEndOfFrame(const std::function<bool(const Component&)>& mayRun);

  size_t taskCount() const { return tasks_.size(); }

 private:
  struct TaskRecord {
    uint64_t id;
    Component* owner;
    Task::Handle handle;
    uint64_t parent = 0;  // a sequence awaiting this one
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    uint64_t frame = 0;
    bool dead = false;
  };
  struct CallRecord {
    Component* owner;
    Component::MemberFn fn;
    double due;
    float interval;
    uint64_t frame;
    bool dead = false;
  };

  void resume(size_t index);
  void afterResume(size_t index);
  void finish(size_t index);
  void compact();
  TaskRecord* findTask(uint64_t id);
  void run(bool endOfFrame, const std::function<bool(const Component&)>& mayRun);

  Time& time_;
  Log& log_;
  std::vector<TaskRecord> tasks_;
  std::vector<CallRecord> calls_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // re-entrancy: compaction waits until the outermost pass ends
};

}  // namespace bp

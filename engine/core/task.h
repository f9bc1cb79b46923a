#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   bp::Task Blink() {
//     while (true) {
//       light->setEnabled(!light->enabled());
//       co_await bp::WaitForSeconds{0.5f};
//     }
//   }
//   ... handle_ = startTask(Blink());
//
// A sequence runs at once up to its first wait. It resumes after the frame's updates (waits on
// game or real time, next frame) or at the end of the frame (WaitForEndOfFrame), in the order the
// sequences were started. It never resumes in the frame in which it began waiting, except for
// WaitForEndOfFrame. All of a component's sequences stop when it is destroyed or its object is
// hidden; stopTask() stops one. `co_await OtherSequence()` runs another sequence to its end first.
//
// House rules, learned the hard way: a sequence has one owner; no reference parameters and no
// capturing lambdas as coroutines (the frame outlives the caller's stack); nothing that must
// survive a scene reload lives inside a sequence.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bp {

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Child };

class Task {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitSeconds = 0;
    std::coroutine_handle<promise_type> child;  // for WaitKind::Child
    std::exception_ptr error;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    struct ChildAwaiter {
      std::coroutine_handle<promise_type> handle;
      bool await_ready() const noexcept { return !handle || handle.done(); }
      void await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        parent.promise().waitKind = WaitKind::Child;
        parent.promise().child = handle;
      }
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Task&& child) { return ChildAwaiter{child.release()}; }
    template <class A>
    A&& await_transform(A&& a) noexcept {
      return std::forward<A>(a);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
template <WaitKind K>
struct TimedWait {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().waitKind = K;
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled; stands still at time scale 0 and while paused).
using WaitForSeconds = detail::TimedWait<WaitKind::GameTime>;
// Waits `seconds` of real time (goes on at time scale 0).
using WaitForSecondsRealtime = detail::TimedWait<WaitKind::RealTime>;
// Resumes in the next frame, after the updates.
struct WaitForNextFrame : detail::TimedWait<WaitKind::NextFrame> {};
// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame : detail::TimedWait<WaitKind::EndOfFrame> {};

// Identifies a running sequence; 0 is none.
struct TaskHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TaskHandle&) const = default;
};

}  // namespace bp

#pragma once
// Work that must not hold up a frame (reading and decoding files from outside the game) runs on
// one worker thread, in the order posted. A job owns everything it touches and hands its result
// back through a Pending it shares with the main thread; the main thread polls done() between
// frames and never waits. Jobs still queued when the engine goes are dropped; the one running
// is finished first.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/subsystem.h"

namespace bp {

class BackgroundJobs : public Subsystem {
 public:
  BackgroundJobs();
  ~BackgroundJobs() override;
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  void post(std::function<void()> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

// A result filled in by a job: read value() only once done() is true.
template <class T>
class Pending {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  const T& value() const { return value_; }
  // For the job: fill value, then finish.
  T& slot() { return value_; }
  void finish() { done_.store(true, std::memory_order_release); }

 private:
  T value_{};
  std::atomic<bool> done_{false};
};

}  // namespace bp

/*
 * Runs posted jobs one at a time on a worker thread, which sleeps until there is a job or a stop
 * request. One mutex guards the queue and the stop flag; it is released before a job runs, so
 * posting never waits for a job to finish.
 */
#include "engine/core/background_jobs.h"

#include <utility>

namespace bp {

// worker_ is declared last, so the members run() uses are constructed before the thread starts.
BackgroundJobs::BackgroundJobs() : worker_([this] { run(); }) {}

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  worker_.join();
}

void BackgroundJobs::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundJobs::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // A job reports its own failures in its result; nothing may escape the thread.
    try {
      job();
    } catch (...) {
    }
  }
}

}  // namespace bp

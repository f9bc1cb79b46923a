#pragma once
// Puts the store into the frame: changes reach the disk at most about once a second (frame step
// 10), at every scene change, when the application is paused and when the engine shuts down.

#include <memory>

#include "engine/core/subsystem.h"
#include "engine/store/store.h"

namespace bp {

class StoreFlusher : public Subsystem {
 public:
  explicit StoreFlusher(std::unique_ptr<Store> store) : store_(std::move(store)) {}
  Store& store() { return *store_; }

  void endFrame(Engine& e) override;
  void sceneUnloading(Engine&, Scene&) override { store_->flush(); }
  void applicationPaused(Engine&, bool paused) override {
    if (paused) store_->flush();
  }
  void shutdown(Engine&) override { store_->flush(); }

 private:
  std::unique_ptr<Store> store_;
};

}  // namespace bp

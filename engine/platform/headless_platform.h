#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/platform/offscreen_surface.h"
#include "engine/platform/platform.h"

namespace bp {

// An offscreen surface being made on another thread, or why none could be.
struct PendingSurface {
  std::unique_ptr<OffscreenSurface> surface;
  std::string error;
};

class HeadlessPlatform : public Platform {
 public:
  // `surface` may be null: no GPU, the renderer then only works out visibility.
  HeadlessPlatform(Engine& engine, std::unique_ptr<OffscreenSurface> surface);
  // A surface made on another thread (its context released there): the first hasGpu() waits for
  // it, makes its context current on the calling thread and logs what it got. Loading the GL
  // driver takes a good part of a start; the first scene loads meanwhile.
  HeadlessPlatform(Engine& engine, std::future<PendingSurface> pending);

  bool hasGpu() const override;
  bool hasWindow() const override { return false; }
  // Headless runs stand in for a desktop (scripts press keys); a test of the phone case says no.
  bool hasKeyboard() const override { return keyboard_; }
  void setKeyboard(bool on) { keyboard_ = on; }
  void openUrl(std::string_view address) override;

 protected:
  void applyResolution(Screen& screen, int width, int height, bool fullScreen) override;

 private:
  mutable std::future<PendingSurface> pending_;
  mutable std::unique_ptr<OffscreenSurface> surface_;
  bool keyboard_ = true;
};

}  // namespace bp

#pragma once
// The backend with no window, sound or device: tests, benchmarks, --headless runs and runs on a
// machine without a display. Input comes from a script (or the test); a requested resolution
// becomes Screen's size at once; openUrl writes "open URL ADDRESS" to the log instead of opening
// anything. With an offscreen surface it has a GL ES 3 context for the renderer.

#include <memory>

#include "engine/platform/offscreen_surface.h"
#include "engine/platform/platform.h"

namespace bp {

class HeadlessPlatform : public Platform {
 public:
  // `surface` may be null: no GPU, the renderer then only works out visibility.
  HeadlessPlatform(Engine& engine, std::unique_ptr<OffscreenSurface> surface);

  bool hasGpu() const override { return surface_ != nullptr; }
  bool hasWindow() const override { return false; }
  // Headless runs stand in for a desktop (scripts press keys); a test of the phone case says no.
  bool hasKeyboard() const override { return keyboard_; }
  void setKeyboard(bool on) { keyboard_ = on; }
  void openUrl(std::string_view address) override;

 protected:
  void applyResolution(Screen& screen, int width, int height, bool fullScreen) override;

 private:
  std::unique_ptr<OffscreenSurface> surface_;
  bool keyboard_ = true;
};

}  // namespace bp

#pragma once
// The desktop (and phone) backend: an SDL window with a GL ES 3.0 context; SDL's events turned
// into the input state (keys, mouse as touch 0, touches, wheel, gamepads), focus changes into the
// engine's pause, and the window's close into a quit; SDL_OpenURL for addresses.

#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace bp {

struct WindowConfig {
  int width = 0, height = 0;  // 0: full screen at the desktop's size
  bool vsync = true;
};

class SdlPlatform : public Platform {
 public:
  // nullptr with `error` set when there is no display or no GL ES 3 context.
  static std::unique_ptr<SdlPlatform> create(Engine& engine, const WindowConfig& config, std::string& error);
  ~SdlPlatform() override;

  bool hasGpu() const override { return true; }
  bool hasWindow() const override { return true; }
  bool hasKeyboard() const override;
  void present(Renderer& renderer) override;
  void openUrl(std::string_view address) override;
  void readScreen(Screen& screen) override;

 protected:
  void pumpEvents(Engine& engine) override;
  void applyResolution(Screen& screen, int width, int height, bool fullScreen) override;

 private:
  explicit SdlPlatform(Engine& engine);
  void drawableSize(int& w, int& h) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bp

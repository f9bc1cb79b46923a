#pragma once
// The desktop backend: an SDL window with a GL ES 3.0 context, and the SDL events turned into the
// input state (keys, mouse as touch 0, touches, wheel, gamepads), focus changes into the engine's
// pause, and the window's close into a quit. Screen keeps the drawable size current; a resolution
// the game asks for (Screen::setResolution) is applied between frames.

#include <memory>
#include <string>

#include "engine/platform/graphics_surface.h"

namespace bp {

class Engine;

struct WindowConfig {
  int width = 0, height = 0;  // 0: full screen at the desktop's size
  bool vsync = true;
};

class SdlWindow : public GraphicsSurface {
 public:
  // nullptr with `error` set when there is no display or no GL ES 3 context.
  static std::unique_ptr<SdlWindow> create(const WindowConfig& config, std::string& error);
  ~SdlWindow() override;

  bool offscreen() const override { return false; }
  void present(Renderer& renderer) override;

  // Reads every pending SDL event into the engine (call between frames, before Engine::frame).
  void pumpEvents(Engine& engine);
  // Applies a requested resolution and keeps Screen's size in step with the window.
  void syncScreen(Engine& engine);
  void drawableSize(int& w, int& h) const;

 private:
  SdlWindow() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bp

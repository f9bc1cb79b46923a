#pragma once
// The platform backend: everything the engine asks of the device, behind one interface.
//
// A backend provides:
//   - where frames go: a window on a display, an offscreen GL ES 3 surface, or nothing
//     (hasGpu, hasWindow, present);
//   - the event pump: the device's events into the input state, at frame step 1 (pumpEvents);
//   - the screen: a resolution the game asked for (Screen::setResolution) is applied here, and
//     Screen's size, full-screen flag and density are kept current (applyResolution, readScreen);
//   - addresses opened in the system browser or store (openUrl);
//   - quitting (quit): the store is flushed at once and the run ends after this frame.
//
// SdlPlatform (sdl_platform.h) is the desktop and phone backend; HeadlessPlatform
// (headless_platform.h) runs with no window, sound or device, optionally drawing offscreen.
// The platform is the first subsystem, so that its events come before the script's and Input's,
// and its GL context is the last thing to go. Game code finds it as engine.service<Platform>().

#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace bp {

class Engine;
class Renderer;
struct Screen;

class Platform : public Subsystem {
 public:
  explicit Platform(Engine& engine) : engine_(engine) {}

  // A GL ES 3.0 context is current (a window or an offscreen surface).
  virtual bool hasGpu() const = 0;
  // A window that a person sees and closes: frames then run on the wall clock. Without one the
  // run steps a fixed frame time and ends by frame count or the script's quit.
  virtual bool hasWindow() const = 0;
  // A physical keyboard is part of the device (a desktop or laptop), so the game may offer its
  // keys; a phone or tablet says no even when a keyboard happens to be paired.
  virtual bool hasKeyboard() const = 0;
  // Shows the frame the renderer drew (a window swaps its buffers; offscreen does nothing).
  virtual void present(Renderer&) {}

  // Opens `address` in the system browser or store. The caller decides which addresses are fit
  // to open.
  virtual void openUrl(std::string_view address) = 0;
  // The application's own quit (an Exit button): the saved state is written to disk now and the
  // run ends after this frame.
  void quit();

  // Frame step 1: the event pump, then a requested resolution and the screen's size.
  void pollEvents(Engine& engine) final;
  // Brings Screen up to date with the device (size, full screen, density).
  virtual void readScreen(Screen&) {}

  // The GL implementation, for logs ("llvmpipe (LLVM 15...), OpenGL ES 3.2 Mesa..."); needs a
  // current context.
  static std::string glRendererName();

  // The sides of a resolution the game may ask for, in pixels.
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 16384;

 protected:
  // The device's pending events into the input state (and focus into the engine's pause).
  virtual void pumpEvents(Engine&) {}
  // Applies a resolution the game asked for.
  virtual void applyResolution(Screen& screen, int width, int height, bool fullScreen) = 0;
  Engine& engine_;
};

}  // namespace bp

/*
 * Drives the engine frame by frame on a graphics surface, which may be a real window or an
 * offscreen one. A window runs on measured time until a quit request; offscreen the run has a
 * frame count and a constant dt. Each pass settles the screen size, advances the engine, takes a
 * due screenshot and then presents.
 */
#include "app/window_runner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"

namespace bp {

namespace {

bool writeShot(Engine& engine, Renderer& renderer, const std::string& file) {
  std::string error;
  if (renderer.saveScreenshot(file, error)) {
    engine.log().write("screenshot " + file);
    return true;
  }
  engine.log().write("screenshot failed: " + error);
  return false;
}

}  // namespace

int runWindowed(Engine& engine, const Options& o) {
  Renderer* renderer = engine.service<Renderer>();
  GraphicsSurface* surface = engine.service<GraphicsSurface>();
  // The pointer is tested before hasGpu() is called on it; past this point both services are used
  // without checks.
  if (!renderer || !renderer->hasGpu() || !surface) {
    std::fprintf(stderr, "baypark: no GL ES 3 context (window or offscreen); see the log, or use --headless\n");
    return 2;
  }
  // Null means offscreen, and the later branches choose their behaviour by this pointer.
  auto* window = dynamic_cast<SdlWindow*>(surface);
  // Offscreen there is nobody to close a window: run the asked frames (or until the
  // screenshot frame, or 600) on a fixed frame time, as headless runs do.
  int lastFrame = -1;
  // Screenshot frame 9 without --frames gives 10, since frames count from 0. With a window it
  // stays -1, which the loop reads as no limit.
  if (!window) lastFrame = o.frames >= 0 ? o.frames : o.screenshotFrame >= 0 ? o.screenshotFrame + 1 : 600;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const double capSeconds = o.frameCap > 0 ? 1.0 / o.frameCap : 0.0;
  bool shotTaken = false, shotFailed = false;
  for (int frame = 0; !engine.quitRequested() && (lastFrame < 0 || frame < lastFrame); ++frame) {
    double dt = o.dt;
    if (window) {
      window->pumpEvents(engine);
      window->syncScreen(engine);
      const auto now = Clock::now();
      // Measured from the start of the previous pass, so it includes that pass's frame-cap sleep.
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    } else if (engine.screen().resolutionRequested) {
      engine.screen().resolutionRequested = false;
      engine.screen().width = engine.screen().requestedWidth;
      engine.screen().height = engine.screen().requestedHeight;
    }
    engine.frame(dt);
    if (!o.screenshot.empty() && frame == o.screenshotFrame) {
      shotTaken = true;
      shotFailed = !writeShot(engine, *renderer, o.screenshot);
      // Offscreen the run ends with its screenshot, before the present.
      if (!window) break;
    }
    surface->present(*renderer);
    if (window && capSeconds > 0) {
      const double spent = std::chrono::duration<double>(Clock::now() - last).count();
      // At a cap of 30 a pass has about 33.3 ms; after 10 ms of work it sleeps the other 23.3.
      if (spent < capSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(capSeconds - spent));
    }
  }
  // Without a frame number the screenshot is of the last frame.
  if (!o.screenshot.empty() && !shotTaken) shotFailed = !writeShot(engine, *renderer, o.screenshot);
  return shotFailed ? 1 : 0;
}

}  // namespace bp

#include "app/runner.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/script_player.h"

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

bool frameLimit(const Options& o, bool window, const ScriptPlayer& script, std::optional<int>& frames,
                std::string& error) {
  frames.reset();
  if (o.frames >= 0) {
    frames = o.frames;
  } else if (!script.quitFrame() && !window) {
    if (o.headless) {
      error = "--headless needs --frames N, or a --script that ends with quit";
      return false;
    }
    frames = 600;  // a rendered run on a machine without a display: nobody closes it
  }
  if (!window && o.screenshotFrame >= 0 && (!frames || *frames > o.screenshotFrame + 1))
    frames = o.screenshotFrame + 1;
  std::optional<uint64_t> reach;
  if (frames) reach = static_cast<uint64_t>(*frames);
  return script.checkReachable(reach, error);
}

int runFrames(Engine& engine, const Options& o, std::optional<int> frames, std::chrono::steady_clock::time_point started) {
  Platform& platform = *engine.service<Platform>();
  Renderer* renderer = engine.service<Renderer>();
  const bool wallClock = platform.hasWindow();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const double capSeconds = o.frameCap > 0 ? 1.0 / o.frameCap : 0.0;
  bool shotTaken = false, shotFailed = false;
  for (int frame = 0; !engine.quitRequested() && (!frames || frame < *frames); ++frame) {
    double dt = o.dt;
    if (wallClock) {
      const auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine.frame(dt);
    if (renderer) platform.present(*renderer);
    if (frame == 0 && renderer && renderer->hasGpu()) {
      // GL queues the work; the frame is on the screen when the driver has finished it.
      renderer->finish();
      // Beside the wall time, the main thread's own CPU: on a busy machine the wall time is mostly
      // waiting for a core.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
      timespec cpu{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
      const long cpuMs = static_cast<long>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000;
      engine.log().write("first frame presented after " + std::to_string(ms) + " ms (main thread CPU " +
                         std::to_string(cpuMs) + " ms)");
    }
    // After the present: encoding the picture is no part of showing the frame.
    if (!o.screenshot.empty() && frame == o.screenshotFrame && renderer) {
      shotTaken = true;
      shotFailed = !writeShot(engine, *renderer, o.screenshot);
    }
    if (wallClock && capSeconds > 0) {
      const double spent = std::chrono::duration<double>(Clock::now() - last).count();
      if (spent < capSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(capSeconds - spent));
    }
  }
  // Without a frame number the screenshot is of the last frame.
  if (!o.screenshot.empty() && !shotTaken && renderer) shotFailed = !writeShot(engine, *renderer, o.screenshot);
  return shotFailed ? 1 : 0;
}

}  // namespace bp

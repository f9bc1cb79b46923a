/*
 * Runs the engine with no window: the offscreen surface, ready or still being made, is settled by
 * the first hasGpu(), while URLs are only logged and resolutions only stored.
 */
#include "engine/platform/headless_platform.h"

#include <string>

#include "engine/core/engine.h"

namespace bp {

HeadlessPlatform::HeadlessPlatform(Engine& engine, std::unique_ptr<OffscreenSurface> surface)
    : Platform(engine), surface_(std::move(surface)) {}

HeadlessPlatform::HeadlessPlatform(Engine& engine, std::future<PendingSurface> pending)
    : Platform(engine), pending_(std::move(pending)) {}

bool HeadlessPlatform::hasGpu() const {
  // get() leaves pending_ invalid, so this block runs once; without a pending future, hasGpu()
  // goes straight to the test of surface_.
  if (pending_.valid()) {
    PendingSurface made = pending_.get();
    Log& log = engine_.log();
    if (made.surface && !made.surface->makeCurrent()) {
      made.surface.reset();
      made.error = "its context cannot be made current";
    }
    surface_ = std::move(made.surface);
    if (surface_)
      log.write("renderer: offscreen " + std::to_string(engine_.screen().width) + "x" +
                std::to_string(engine_.screen().height) + " on " + glRendererName());
    else
      log.write("renderer: no offscreen GL ES 3 context (" + made.error + "); drawing nothing");
  }
  return surface_ != nullptr;
}

void HeadlessPlatform::openUrl(std::string_view address) {
  engine_.log().write("open URL " + std::string(address));
}

// Written straight into Screen, since this class keeps the base's readScreen(), which does
// nothing.
void HeadlessPlatform::applyResolution(Screen& screen, int width, int height, bool fullScreen) {
  screen.width = width;
  screen.height = height;
  screen.fullScreen = fullScreen;
}

}  // namespace bp

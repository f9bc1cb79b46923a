#include "engine/platform/headless_platform.h"

#include "engine/core/engine.h"

namespace bp {

HeadlessPlatform::HeadlessPlatform(Engine& engine, std::unique_ptr<OffscreenSurface> surface)
    : Platform(engine), surface_(std::move(surface)) {}

void HeadlessPlatform::openUrl(std::string_view address) {
  engine_.log().write("open URL " + std::string(address));
}

void HeadlessPlatform::applyResolution(Screen& screen, int width, int height, bool fullScreen) {
  screen.width = width;
  screen.height = height;
  screen.fullScreen = fullScreen;
}

}  // namespace bp

/*
 * Handles quitting and the per-frame order shared by the backends: events first, then a requested
 * resolution, then Screen read back from the device.
 */
#include "engine/platform/platform.h"

#include <GLES3/gl3.h>

#include "engine/core/engine.h"
#include "engine/store/store.h"

namespace bp {

void Platform::quit() {
  if (Store* store = engine_.service<Store>()) store->flush();
  engine_.requestQuit();
}

void Platform::pollEvents(Engine& engine) {
  pumpEvents(engine);
  Screen& s = engine.screen();
  if (s.resolutionRequested) {
    // Cleared before the size check, so a refused request, such as 32x600 with its width under 64,
    // is logged once and not every frame.
    s.resolutionRequested = false;
    // Scene values ask for this: a size no screen has is logged and left alone.
    if (s.requestedWidth < kMinSide || s.requestedHeight < kMinSide || s.requestedWidth > kMaxSide ||
        s.requestedHeight > kMaxSide)
      engine.log().write("resolution " + std::to_string(s.requestedWidth) + "x" +
                         std::to_string(s.requestedHeight) + " refused");
    else
      applyResolution(s, s.requestedWidth, s.requestedHeight, s.requestedFullScreen);
  }
  // Last, so Screen shows what the device really gave.
  readScreen(s);
}

std::string Platform::glRendererName() {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

}  // namespace bp

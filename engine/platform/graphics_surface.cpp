/*
 * Builds a log line from GL's renderer and version strings, with "?" for one that comes back null.
 */
#include "engine/platform/graphics_surface.h"

#include <GLES3/gl3.h>

namespace bp {

std::string GraphicsSurface::glRendererName() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

}  // namespace bp

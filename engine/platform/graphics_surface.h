#pragma once
// Where the renderer's frames go: a window on a display, or an offscreen EGL context (Mesa's
// software renderer is enough) on machines without one. A surface is a subsystem added before
// the renderer, so that its GL context outlives every GL object.

#include <string>

#include "engine/core/subsystem.h"

namespace bp {

class Renderer;

class GraphicsSurface : public Subsystem {
 public:
  virtual bool offscreen() const = 0;
  // Shows the renderer's frame (a window swaps its buffers; offscreen does nothing).
  virtual void present(Renderer& renderer) = 0;
  // The GL implementation, for logs ("llvmpipe (LLVM 15...)").
  std::string glRendererName() const;
};

}  // namespace bp

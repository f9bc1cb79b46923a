#pragma once
// A GL ES 3.0 context with no window: EGL on Mesa's surfaceless platform, or a 1 x 1 pbuffer on
// the default display where that is missing. The renderer draws into its own framebuffers, so no
// window-system surface is needed.

#include <memory>
#include <string>

namespace bp {

class OffscreenSurface {
 public:
  // nullptr with `error` set when no context can be made.
  // The context is current on the calling thread afterwards.
  static std::unique_ptr<OffscreenSurface> create(std::string& error);
  // A context is current on one thread at a time: release() lets go of it on this thread, so
  // that another can makeCurrent() it (a surface made on a worker while the main thread loads).
  void release();
  bool makeCurrent();
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

 private:
  OffscreenSurface() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace bp

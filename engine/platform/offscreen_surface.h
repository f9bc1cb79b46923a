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
  static std::unique_ptr<OffscreenSurface> create(std::string& error);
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

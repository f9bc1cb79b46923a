#pragma once
// GL work done ahead of the first frame, in the renderer's own context, on the thread that made
// the context while the first scene loads on the main thread: the frame's targets for the screen
// and level the renderer will ask for, and the driver's start-up code given back (code_pages.h).
// The worker hands the context over afterwards; the renderer takes what fits
// (Renderer::takeHeadStart) and builds anew what does not.

#include <filesystem>
#include <memory>
#include <optional>

namespace bp {

struct GlHeadStartPlan {
  int width = 0, height = 0;  // the screen the first frame is drawn at
  // The renderer's folder of kept program binaries (Renderer::keepProgramBinaries), if any.
  std::optional<std::filesystem::path> programFolder;
  // Where the first frame's draw states are kept, to be drawn ahead from programFolder's binaries
  // (gl_warm_up.h); none: nothing is drawn ahead.
  std::optional<std::filesystem::path> firstFrameRecord;
};

class GlHeadStart {
 public:
  // Needs a GL context current on the calling thread, and leaves it current.
  static std::unique_ptr<GlHeadStart> make(const GlHeadStartPlan& plan);
  // Calls no GL: what the renderer did not take goes with the context.
  ~GlHeadStart();

  struct Impl;  // the renderer's (gl_head_start_impl.h)
  std::unique_ptr<Impl> impl;
};

}  // namespace bp

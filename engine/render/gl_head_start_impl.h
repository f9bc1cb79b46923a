#pragma once
// What GlHeadStart holds for the renderer (includes GL; internal).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/render/first_frame_record.h"
#include "engine/render/gl_head_start.h"
#include "engine/render/gl_warm_up.h"
#include "engine/render/render_targets.h"

namespace bp {

struct GlHeadStart::Impl {
  RenderTargets targets;  // built for targets.built
  // Where the first frame's record is kept (empty: nowhere), and the one read there, if any.
  std::filesystem::path recordFile;
  uint64_t driver = 0;
  std::optional<FirstFrameRecord> record;
  // The programs drawn ahead in the recorded states, and those states (gl_warm_up.h).
  WarmedUp warm;
  // Gives back the code the draws ahead mapped (no GL); done long before the head start goes.
  std::thread givingBack;
  ~Impl() {
    if (givingBack.joinable()) givingBack.join();
  }
};

}  // namespace bp

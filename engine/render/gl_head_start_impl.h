#pragma once
// What GlHeadStart holds for the renderer (includes GL; internal).

#include "engine/render/gl_head_start.h"
#include "engine/render/render_targets.h"

namespace bp {

struct GlHeadStart::Impl {
  RenderTargets targets;  // built for targets.built
};

}  // namespace bp

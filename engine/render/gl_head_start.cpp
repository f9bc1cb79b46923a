#include "engine/render/gl_head_start.h"

#include "engine/core/screen.h"
#include "engine/render/code_pages.h"
#include "engine/render/gl_head_start_impl.h"

namespace bp {

GlHeadStart::~GlHeadStart() = default;

std::unique_ptr<GlHeadStart> GlHeadStart::make(const GlHeadStartPlan& plan) {
  auto made = std::make_unique<GlHeadStart>();
  made->impl = std::make_unique<Impl>();
  // The screen's own render height and the default level, which a first start draws at.
  const Screen fresh;
  made->impl->targets.build({plan.width, plan.height, fresh.renderHeight, fresh.qualityLevel});
  // The driver and its compiler have loaded and run their start-up code by now, and so has
  // everything above: none of it need stay mapped (code_pages.h).
  releaseCodePages({".so"});
  return made;
}

}  // namespace bp

#include "engine/render/gl_head_start.h"

#include "engine/core/screen.h"
#include "engine/render/code_pages.h"
#include "engine/render/gl_head_start_impl.h"
#include "engine/render/gl_warm_up.h"
#include "engine/render/program_binary_cache.h"

namespace bp {

GlHeadStart::~GlHeadStart() = default;

std::unique_ptr<GlHeadStart> GlHeadStart::make(const GlHeadStartPlan& plan) {
  auto made = std::make_unique<GlHeadStart>();
  made->impl = std::make_unique<Impl>();
  Impl& m = *made->impl;
  // What the first frame asks for at a first start: the screen's own render height, the default
  // level; after that, what the last start's first frame asked for.
  const Screen fresh;
  TargetRequest request{plan.width, plan.height, fresh.renderHeight, fresh.qualityLevel};
  std::optional<ProgramBinaryCache> binaries;
  if (plan.programFolder) {
    binaries.emplace(*plan.programFolder);
    // Without binaries there is nothing to draw ahead with.
    if (binaries->usable() && plan.firstFrameRecord) {
      m.recordFile = *plan.firstFrameRecord;
      m.driver = binaries->driverHash();
      m.record = FirstFrameRecord::read(m.recordFile, m.driver);
    }
  }
  if (m.record) {
    request.renderHeight = m.record->targets.renderHeight;
    request.level = m.record->targets.level;
  }
  // The driver and its compiler have loaded and run their start-up code by now, and so has
  // everything above: none of it need stay mapped (code_pages.h). The draws ahead, which run
  // while the first scene loads on the main thread, then map back only the compiler's code that
  // builds shaders; that is given back beside the first frame, which needs none of it, so that
  // the context is handed over without waiting for it.
  releaseCodePages({".so"});
  m.targets.build(request);
  if (m.record) {
    m.warm = warmUp(*m.record, *binaries);
    m.givingBack = std::thread([] { releaseCodePages({".so"}); });
  }
  return made;
}

}  // namespace bp

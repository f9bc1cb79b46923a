#include "engine/core/scene_caps.h"

#include "engine/core/load_context.h"
#include "engine/core/scene.h"

namespace bp {

void SceneCaps::beforeObject(LoadContext& ctx) const {
  if (ctx.scene.objects().size() >= scene_limits::kMaxObjects)
    ctx.fail("the scene would hold more than " + std::to_string(scene_limits::kMaxObjects) + " objects");
}

void SceneCaps::beforeCopy(const std::string& name, LoadContext& ctx) {
  if (++copies_[name] > scene_limits::kMaxCopiesPerTemplate)
    ctx.fail("template '" + name + "' placed more than " + std::to_string(scene_limits::kMaxCopiesPerTemplate) +
             " times");
}

}  // namespace bp

#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace bp {

RenderSettings* RenderSettings::of(Engine& engine) {
  for (auto& o : engine.scene().objects())
    if (o->activeInHierarchy())
      for (auto* r : o->getComponents<RenderSettings>())
        if (r->enabled()) return r;
  return nullptr;
}

void RenderSettings::describe(TypeBuilder& t) {
  t.field("skybox", &RenderSettings::skybox_).field("ambientLight", &RenderSettings::ambientLight);
}

}  // namespace bp

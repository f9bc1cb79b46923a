/*
 * Finds the scene's look among the enabled components and gives the type registry its two fields,
 * under the names used there.
 */
#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace bp {

// Null is a normal answer, which Renderer::Impl::collect meets by leaving its ambient and sky as
// they were.
RenderSettings* RenderSettings::of(Engine& engine) {
  // The first enabled one of the active scene.
  for (Component* c : engine.enabledOfType<RenderSettings>())
    if (&c->scene() == &engine.scene() && !c->destroyPending()) return static_cast<RenderSettings*>(c);
  return nullptr;
}

void RenderSettings::describe(TypeBuilder& t) {
  t.field("skybox", &RenderSettings::skybox_).field("ambientLight", &RenderSettings::ambientLight);
}

}  // namespace bp

/*
 * Fills the type registry with the render components and the asset registry with the loaders for
 * what they use, through two separate calls that share no state here.
 */
#include "engine/core/type_registry.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/sun_shafts.h"
#include "engine/render/trail_renderer.h"

namespace bp {

void registerRenderTypes(TypeRegistry& types) {
  types.add<Camera>();
  types.add<Light>();
  types.add<MeshRenderer>();
  // The cast is unchecked, so the counter may only be handed components registered under this
  // name, which are MeshRenderers.
  types.setVertexCounter("MeshRenderer", [](Component& c) { return static_cast<MeshRenderer&>(c).vertexCount(); });
  types.add<TrailRenderer>();
  types.add<RenderSettings>();
  types.add<Animation>();
  types.add<SunShafts>();
  registerModelBuilder(types);
}

void registerRenderAssets(Assets& assets) {
  registerMeshAssets(assets);
  registerShaderAssets(assets);
  registerMaterialAssets(assets);
  registerTextureAssets(assets);
  registerModelAssets(assets);
}

}  // namespace bp

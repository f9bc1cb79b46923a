/*
 * Works out where the sun falls on the camera's image and passes that, with the effect's settings,
 * to a material used to blit source into destination. The material is made on the first image and
 * kept, while its values are set again for each image, so edited fields take effect on the next
 * one.
 */
#include "engine/render/sun_shafts.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace bp {

namespace {
Light* sceneSun(Engine& e) {
  for (Component* c : e.enabledOfType<Light>())
    if (auto* l = static_cast<Light*>(c); l->type == LightType::Directional) return l;
  return nullptr;
}
}  // namespace

bool SunShafts::onRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!material_) {
    material_ = std::make_shared<Material>(engine().assets().load<Shader>("shaders/sun_shafts.glsl"));
    material_->name = "SunShafts";
  }
  Light* light = sun ? sun->getComponent<Light>() : sceneSun(engine());
  Camera* cam = gameObject().getComponent<Camera>();
  // The z of -1 stays when the light or camera is missing, which turns the flag in _SunScreen.z to
  // 0.
  Vec3 screen{0.5f, 0.5f, -1};
  if (light && cam) {
    // A directional light has no useful position, so a point is taken against its direction: a far
    // plane of 1000 puts it 500 units from the camera.
    const Vec3 far = cam->transform().position() - light->transform().forward() * cam->farClipPlane * 0.5f;
    screen = cam->worldToViewportPoint(far, cam->aspectFor(source.width(), source.height()));
  }
  material_->setVector("_SunScreen", Vec4(screen.x, screen.y, screen.z > 0 ? 1.0f : 0.0f, 0));
  material_->setColor("_ShaftColor", shaftColor);
  material_->setFloat("_Intensity", intensity);
  material_->setFloat("_Threshold", threshold);
  material_->setFloat("_Length", length);
  blit(source, destination, material_.get());
  return true;
}

void SunShafts::describe(TypeBuilder& t) {
  t.field("sun", &SunShafts::sun)
      .field("shaftColor", &SunShafts::shaftColor)
      .field("intensity", &SunShafts::intensity)
      .field("threshold", &SunShafts::threshold)
      .field("length", &SunShafts::length);
}

}  // namespace bp

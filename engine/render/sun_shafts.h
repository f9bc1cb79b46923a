#pragma once
// Light shafts from the sun, an image effect on a camera: bright pixels are smeared along the
// line towards the sun's place on the screen. Switched on and off as a whole (the component's
// enabled flag); draws nothing extra while the sun is behind the camera.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace bp {

class Material;
class TypeBuilder;

class SunShafts : public Component {
  BP_COMPONENT(SunShafts)
 public:
  Ref<SceneObject> sun;  // a directional light's object; empty: the scene's first directional light
  Color shaftColor{1.0f, 0.92f, 0.75f, 1};
  float intensity = 1.2f;
  float threshold = 0.75f;  // brightness a pixel needs to cast a shaft
  float length = 0.5f;      // how far along the screen the shafts reach (0..1)

  bool onRenderImage(RenderTexture& source, RenderTexture& destination) override;
  static void describe(TypeBuilder& t);

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace bp

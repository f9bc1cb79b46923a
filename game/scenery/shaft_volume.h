#pragma once
// A light shaft under a street lamp: clear next to the camera and more opaque with distance
// (alpha = distance / multiplier, unclamped), updated while a camera sees it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"

class ShaftVolume : public bp::Component {
  BP_COMPONENT(ShaftVolume)
 public:
  bp::Ref<bp::SceneObject> target;  // the main camera's object
  bp::Color mainColor;               // "_TintColor" at start
  float multiplier = 100;            // distance at which alpha reaches 1
  float distance = 0;
  bool canCompute = false;

  void start() override;
  void update() override;
  void onBecameVisible() override { canCompute = true; }
  void onBecameInvisible() override { canCompute = false; }
  // The shaft's own material, or nullptr once its renderer is gone.
  bp::Material* mat() const { return renderer_ ? &renderer_->material() : nullptr; }

  static void describe(bp::TypeBuilder& t) {
    t.field("multiplier", &ShaftVolume::multiplier).field("canCompute", &ShaftVolume::canCompute);
  }

 private:
  bp::Ref<bp::MeshRenderer> renderer_;
};

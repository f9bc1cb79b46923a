#pragma once
// A lamp's flare: faces the main camera while a camera sees it, and every updateInterval
// seconds checks the line to the camera against the colliders, hiding its renderer while
// something stands in between.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"

class FlareLookAt : public bp::Component {
  BP_COMPONENT(FlareLookAt)
 public:
  bool canCompute = false;
  bp::Ref<bp::SceneObject> cam;  // the main camera's object
  float updateInterval = 0.3f;   // seconds between occlusion tests
  bool Raycast = true;
  bp::Ref<bp::MeshRenderer> renderM;

  void start() override;
  void update() override;
  void onBecameVisible() override { canCompute = true; }
  void onBecameInvisible() override { canCompute = false; }
  // One occlusion test: the renderer is on exactly when nothing is between flare and camera.
  void checkOcclusion();

  static void describe(bp::TypeBuilder& t) {
    t.field("updateInterval", &FlareLookAt::updateInterval).field("Raycast", &FlareLookAt::Raycast);
  }

 private:
  bp::Task occlusion();
};

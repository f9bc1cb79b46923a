#pragma once
// The garage and menu camera: keeps looking at the vehicle on show and glides between fixed
// viewpoints, one step per button press (or the N key on a desktop).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"

class GarageCamera : public bp::Component {
  BP_COMPONENT(GarageCamera)
 public:
  bp::Ref<bp::SceneObject> target;      // what the camera looks at
  std::vector<bp::Vec3> camPosition;    // viewpoints, world space
  float cameraMoveSpeed = 1;            // a glide lasts 1 / cameraMoveSpeed seconds
  int targetPosition = 0;               // the current viewpoint

  void update() override;
  void lateUpdate() override;

  void NextTarget();
  // Back to viewpoint 0 from viewpoint 1; anything else stays.
  void DeActivateTarget();
  // A glide to the current viewpoint; the number is not read.
  void GoTarget(int number);
  void SetTarget(bp::SceneObject* t) { target = t; }
  // Glides `moved` to `end` at `rate` (1 / seconds). A new glide does not cancel a running one.
  void MoveResource(bp::SceneObject* moved, bp::Vec3 end, float rate);

  static void describe(bp::TypeBuilder& t) {
    t.field("target", &GarageCamera::target)
        .field("camPosition", &GarageCamera::camPosition)
        .field("cameraMoveSpeed", &GarageCamera::cameraMoveSpeed)
        .field("targetPosition", &GarageCamera::targetPosition)
        .op("NextTarget", &GarageCamera::NextTarget)
        .op("DeActivateTarget", &GarageCamera::DeActivateTarget)
        .op("GoTarget", &GarageCamera::GoTarget)
        .op("SetTarget", &GarageCamera::SetTarget);
  }

 private:
  bp::Task glide(bp::Ref<bp::SceneObject> moved, bp::Vec3 end, float rate);
  void glideToCurrent();
};

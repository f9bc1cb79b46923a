#pragma once
// The simpler camera switcher: cycles four camera objects by showing one at a time.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

class ChangeCam : public bp::Component {
  BP_COMPONENT(ChangeCam)
 public:
  bp::Ref<bp::SceneObject> mainCam;
  bp::Ref<bp::SceneObject> cam1;
  bp::Ref<bp::SceneObject> cam2;
  bp::Ref<bp::SceneObject> cam3;

  // Camera button: hides all four and shows the one after the first that was showing
  // (mainCam -> cam1 -> cam2 -> cam3 -> mainCam). Does nothing if none is showing.
  void CameraChanging();

  static void describe(bp::TypeBuilder& t) {
    t.field("mainCam", &ChangeCam::mainCam)
        .field("cam1", &ChangeCam::cam1)
        .field("cam2", &ChangeCam::cam2)
        .field("cam3", &ChangeCam::cam3)
        .op("CameraChanging", &ChangeCam::CameraChanging);
  }
};

#pragma once
// The switch of the orbit camera (CameraMove on the object tagged "Camera4"): it is dragged only
// while EnableDrag(true) is in force. Bound to a toggle of the HUD.

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "game/camera/camera_move.h"

class DragCamera : public bp::Component {
  BP_COMPONENT(DragCamera)
 public:
  bp::Ref<CameraMove> cm;  // found at the end of the first frame

  void start() override { startTask(findOrbit()); }
  void EnableDrag(bool state);

  static void describe(bp::TypeBuilder& t) { t.op("EnableDrag", &DragCamera::EnableDrag); }

 private:
  bp::Task findOrbit();
};

/*
 * Looks up the orbit camera at the end of a frame and keeps it in cm, so an EnableDrag call before
 * then is dropped.
 */
#include "game/camera/drag_camera.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

bp::Task DragCamera::findOrbit() {
  co_await bp::WaitForEndOfFrame{};
  bp::SceneObject* orbit = engine().findWithTag("Camera4");
  cm = orbit ? orbit->getComponent<CameraMove>() : nullptr;
  if (!cm) debugLog("DragCamera: no CameraMove on an object tagged Camera4");
}

void DragCamera::EnableDrag(bool state) {
  if (CameraMove* c = cm.get()) c->canDrag = state;
}

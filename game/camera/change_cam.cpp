#include "game/camera/change_cam.h"

void ChangeCam::CameraChanging() {
  const std::array<bp::SceneObject*, 4> cams{mainCam.get(), cam1.get(), cam2.get(), cam3.get()};
  int current = -1;
  for (int i = 0; i < 4 && current < 0; ++i)
    if (cams[i] && cams[i]->activeInHierarchy()) current = i;
  if (current < 0) return;

  for (bp::SceneObject* c : cams)
    if (c) c->setActive(false);
  // An unassigned slot is passed over, so a rig of fewer cameras still cycles.
  for (int step = 1; step <= 4; ++step)
    if (bp::SceneObject* next = cams[(current + step) % 4]) {
      next->setActive(true);
      return;
    }
}

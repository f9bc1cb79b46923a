#include "game/camera/camera_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

void CameraManager::start() {
  // A scene may size the list short; every slot is written below.
  if (Cams.size() < kSlots) Cams.resize(kSlots);
  startTask(startSequence());
}

bp::Task CameraManager::startSequence() {
  fillSlot(0);
  // The vehicle and the cameras mounted on it are in place by then.
  co_await bp::WaitForSeconds{0.3f};
  for (int i = 1; i < kSlots; ++i) fillSlot(i);
  switchCamera();
}

void CameraManager::fillSlot(int slot) {
  const Slot& s = kSlotTable[static_cast<size_t>(slot)];
  if (bp::SceneObject* o = engine().findWithTag(s.tag))
    Cams[static_cast<size_t>(slot)] = o->getComponent<bp::Camera>();
  else
    debugLog(s.missing);
}

void CameraManager::NextCam() {
  CameraID = CameraID + 1 < static_cast<int>(Cams.size()) ? CameraID + 1 : 0;
  switchCamera();
}

void CameraManager::switchCamera() {
  const bool valid = CameraID >= 0 && CameraID < static_cast<int>(Cams.size());
  // A missing camera is skipped: the others still switch.
  for (auto& cam : Cams)
    if (cam) cam->setEnabled(false);
  if (valid && Cams[static_cast<size_t>(CameraID)]) Cams[static_cast<size_t>(CameraID)]->setEnabled(true);
}

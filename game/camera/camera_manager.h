#pragma once
// The gameplay camera switcher: collects the five cameras by tag and shows one at a time.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"

class CameraManager : public bp::Component {
  BP_COMPONENT(CameraManager)
 public:
  // One slot per view: main (chase), dashboard, top, front, orbit.
  std::vector<bp::Ref<bp::Camera>> Cams = std::vector<bp::Ref<bp::Camera>>(kSlots);
  int CameraID = 0;  // the enabled camera

  static constexpr int kSlots = 5;
  struct Slot {
    std::string_view tag;
    std::string_view missing;  // the log line when no object has the tag
  };
  static constexpr std::array<Slot, kSlots> kSlotTable{{
      {"MainCamera", "Please drag ManCamera prefab to scene"},
      {"Camera1", "Please add dashboard camera to car"},
      {"Camera2", "Please add top view camera to car"},
      {"Camera3", "Please add front view camera to car"},
      {"Camera4", "Please add orbit view camera to car"},
  }};

  void start() override;
  // Camera button: the next slot, from the last back to the first.
  void NextCam();

  static void describe(bp::TypeBuilder& t) {
    t.field("Cams", &CameraManager::Cams).field("CameraID", &CameraManager::CameraID).op("NextCam", &CameraManager::NextCam);
  }

 private:
  bp::Task startSequence();
  void fillSlot(int slot);
  // Disables every camera, then enables the one at CameraID.
  void switchCamera();
};

#pragma once
// The per-vehicle-type level list: lock icons over the levels not yet unlocked, the best time of
// each level, and a day/night toggle. A level opens the day or the night scene by the stored
// night choice, which the toggle writes 0.3 s after it flips.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/toggle.h"
#include "game/common/engine_links.h"
#include "game/state/shared_types.h"

class LevelSelect : public bp::Component {
  BP_COMPONENT(LevelSelect)
 public:
  std::vector<bp::Ref<bp::SceneObject>> Locks;  // one per level of the list
  int temp = 0;  // unlocked levels, read at start
  bp::Ref<bp::SceneObject> LevelSelectMenu;
  bp::Ref<bp::SceneObject> CarSelectMenu;
  bp::Ref<bp::Toggle> nightMode;
  std::vector<LabelRef> bestTime;  // label k: best time of level k
  bp::Ref<bp::SceneObject> Loading;
  std::string LevelNameDay = "MainLevel";
  std::string LevelNameNight = "MainLevel";
  VehicleType vehicleType = VehicleType::Car;

  void start() override;
  void LoadLevel(int id);
  void SetNightMode();

  static void describe(bp::TypeBuilder& t);

 private:
  bp::Task storeNightModeLater();
};

// A best time as the list shows it: whole minutes and whole seconds, each two digits or more
// ("00:00", "01:07" for 1 min 7.6 s).
std::string bestTimeLabel(float minutes, float seconds);

#pragma once
// The settings panel: switches (ambient sound, sun shafts, colour grading, and the driving aids:
// parking sensors, reversing camera, wheel path), the graphics quality, the gameplay
// resolution and the steering control (arrows, wheel or tilt, as offered on the first level). Switches are saved 0.3 s after a flip and take effect in
// the next scene with a SettingsLoader; the quality level applies at once; the resolution is
// applied by the chase camera when a level starts.
//
// A stored or requested quality or resolution that is not one of the offered choices is taken
// as the nearest choice (the lower one on a tie): that is what is stored, shown and applied.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/ui/toggle.h"
#include "game/common/engine_links.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/controll_selection.h"

class Settings : public bp::Component {
  BP_COMPONENT(Settings)
 public:
  static constexpr float kSaveDelay = 0.3f;

  bp::Ref<bp::Toggle> AmbientSound;
  bp::Ref<bp::Toggle> SunShaft;
  bp::Ref<bp::Toggle> ColorEffects;
  bp::Ref<bp::Toggle> ParkingSensors;
  bp::Ref<bp::Toggle> ReversingCamera;
  bp::Ref<bp::Toggle> PathArc;
  bp::Ref<bp::Toggle> Ghost;
  LabelRef resolutionState;
  LabelRef qualityState;
  LabelRef controllState;
  bp::Ref<ControllSelection> controllSelection;  // stores the steering control

  void start() override;
  void Set_AmbientSound();
  void Set_SunShaft();
  void Set_ColorEffects();
  void Set_ParkingSensors();
  void Set_ReversingCamera();
  void Set_PathArc();
  void Set_Ghost();
  void SetQualityLevel(int id);
  void SetResolution(int id);
  // 0 arrows, 1 wheel, 2 tilt; it also counts as the choice a first level would offer.
  void SetControll(int id);

  // The offered choice nearest to `id`, and its label.
  static int nearestQuality(int id);
  static int nearestResolution(int id);
  static std::string qualityLabel(int quality);
  static std::string resolutionLabel(int resolution);
  // "Arrows", "Wheel", "Tilt"; empty for a stored value that is none of them.
  static std::string controllLabel(int mode);

  static void describe(bp::TypeBuilder& t) {
    t.field("AmbientSound", &Settings::AmbientSound)
        .field("SunShaft", &Settings::SunShaft)
        .field("ColorEffects", &Settings::ColorEffects)
        .field("ParkingSensors", &Settings::ParkingSensors)
        .field("ReversingCamera", &Settings::ReversingCamera)
        .field("PathArc", &Settings::PathArc)
        .field("Ghost", &Settings::Ghost)
        .field("resolutionState", &Settings::resolutionState)
        .field("qualityState", &Settings::qualityState)
        .field("controllState", &Settings::controllState)
        .field("controllSelection", &Settings::controllSelection)
        .op("Set_AmbientSound", &Settings::Set_AmbientSound)
        .op("Set_SunShaft", &Settings::Set_SunShaft)
        .op("Set_ColorEffects", &Settings::Set_ColorEffects)
        .op("Set_ParkingSensors", &Settings::Set_ParkingSensors)
        .op("Set_ReversingCamera", &Settings::Set_ReversingCamera)
        .op("Set_PathArc", &Settings::Set_PathArc)
        .op("Set_Ghost", &Settings::Set_Ghost)
        .op("SetQualityLevel", &Settings::SetQualityLevel)
        .op("SetResolution", &Settings::SetResolution)
        .op("SetControll", &Settings::SetControll);
  }

 private:
  // Waits the save delay, then writes the toggle's state at that moment.
  bp::Task saveLater(bp::Ref<bp::Toggle> toggle, keys::IntKey key);
};

#pragma once
// The choice of driving controls offered on the first entry into a level: arrows, the steering
// wheel or tilt, each with a short animated hint (ControlHint). It sits on the choice's overlay,
// which the scene shows; as the level is created the overlay hides itself again unless the
// choice is still to be made ("ControlChosen" not set). While it is up the level stands still
// (time scale 0: no clock, no physics, and the driving input has not started) and the driving
// controls, the pause button among them, are hidden.
//
// A tap on a choice, or the keys (Left / Right and Enter or Space; 1, 2, 3 pick directly; a
// gamepad's d-pad and A), stores the mode under "Controll" through ControllSelection, sets
// "ControlChosen", gives this level the chosen controls at once and lets it start. A run driven
// by an input script and a "Show me" drive are not stopped by it: the choice is left for later.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/controll_selection.h"

namespace bp {
class Engine;
class SceneObject;
}  // namespace bp

class ControlChoice : public bp::Component {
  BP_COMPONENT(ControlChoice)
 public:
  static constexpr int kArrows = CarInput::kArrows;
  static constexpr int kWheel = CarInput::kWheel;
  static constexpr int kTilt = CarInput::kTilt;
  static constexpr int kModes = CarInput::kModes;

  bp::Ref<bp::SceneObject> Controls;        // the driving controls, hidden while the choice is up
  bp::Ref<CarInput> Input;                  // takes the chosen mode at once
  bp::Ref<ControllSelection> Selection;     // stores it
  std::vector<bp::Ref<bp::SceneObject>> Marks;  // by mode: the frame around the choice the keys are on
  bp::Ref<bp::SceneObject> KeyHint;         // the keys' line, shown where there is a keyboard

  void awake() override;
  void update() override;

  // The choice buttons: 0 arrows, 1 steering wheel, 2 tilt.
  void Choose(int mode);

  bool up() const { return up_; }
  // The choice Enter would take.
  int focused() const { return focus_; }
  // Whether a level created now offers the choice.
  static bool offered(bp::Engine& engine);

  static void describe(bp::TypeBuilder& t) {
    t.needs("Controls", &ControlChoice::Controls)
        .needs("Input", &ControlChoice::Input)
        .needs("Selection", &ControlChoice::Selection)
        .field("Marks", &ControlChoice::Marks)
        .field("KeyHint", &ControlChoice::KeyHint)
        .op("Choose", &ControlChoice::Choose);
  }

 private:
  void focus(int mode);
  void readKeys();

  bool up_ = false;
  int focus_ = kWheel;
  // Gamepad buttons held last frame: a press is a change.
  bool padLeft_ = false, padRight_ = false, padChoose_ = false;
};

#pragma once
// On each control of the layout editor: pressing a control selects it (its two sliders appear,
// the selection marks go) and puts the custom layout back in force; releasing it shows its mark.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

class buttonIndex : public bp::Component {
  BP_COMPONENT(buttonIndex)
 public:
  // The selected control; kept from one visit of the editor to the next.
  static inline int i = 0;
  std::vector<bp::Ref<bp::SceneObject>> Buttons;       // the ten controls, by control index
  std::vector<bp::Ref<bp::SceneObject>> AlphaSliders;  // their transparency sliders
  std::vector<bp::Ref<bp::SceneObject>> ScaleSliders;  // their scale sliders

  void start() override;

  void brakedown(int number);
  void brakeUp();
  // One second after the start: only the slider pair of control 8 is shown.
  void DummySliders();

  static void describe(bp::TypeBuilder& t) {
    t.field("Buttons", &buttonIndex::Buttons)
        .field("AlphaSliders", &buttonIndex::AlphaSliders)
        .field("ScaleSliders", &buttonIndex::ScaleSliders)
        .op("brakedown", &buttonIndex::brakedown)
        .op("brakeUp", &buttonIndex::brakeUp)
        .op("DummySliders", &buttonIndex::DummySliders);
  }

 private:
  void hideAllSliders();
  void showSliders(int k);
};

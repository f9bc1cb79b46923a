#pragma once
// The factory layout: captured once, the first time the editor opens (where the screen itself
// places each control), and brought back by the reset button, which also puts the factory layout
// in force until the player next presses a control. Nothing saved is deleted.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

class buttonReset : public bp::Component {
  BP_COMPONENT(buttonReset)
 public:
  std::vector<bp::Ref<bp::SceneObject>> buttons;  // the ten controls, by control index

  void start() override;
  void resetButton();

  static void describe(bp::TypeBuilder& t) {
    t.field("buttons", &buttonReset::buttons).op("resetButton", &buttonReset::resetButton);
  }
};

#pragma once
// Behind the control-mode buttons: stores the chosen mode under "Controll" (0 arrows, 1 steering
// wheel, 2 tilt); it takes effect when the next gameplay scene starts.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace bp {
class SceneObject;
}

class ControllSelection : public bp::Component {
  BP_COMPONENT(ControllSelection)
 public:
  void SelectControl(int id);
  void SetFalse(bp::SceneObject* target);

  static void describe(bp::TypeBuilder& t) {
    t.op("SelectControl", &ControllSelection::SelectControl).op("SetFalse", &ControllSelection::SetFalse);
  }
};

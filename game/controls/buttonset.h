#pragma once
// The position half of the layout editor: restores the saved positions when the editor opens and
// records the dragged control's position every frame of a drag.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

class buttonset : public bp::Component {
  BP_COMPONENT(buttonset)
 public:
  std::vector<bp::Ref<bp::SceneObject>> buttons;  // the ten controls, by control index
  // True while a control is being dragged (mousedrag sets and clears it).
  static inline bool move = false;

  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t) { t.field("buttons", &buttonset::buttons); }
};

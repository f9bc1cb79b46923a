#pragma once
// On the gameplay HUD's controls panel: each time the panel is enabled (the scene starts, the
// game resumes from pause) the ten controls get the layout chosen in the editor: the custom
// layout, each saved value only where it was saved, or the factory layout after a reset. It only
// reads the store.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

class buttonsetGamePlay : public bp::Component {
  BP_COMPONENT(buttonsetGamePlay)
 public:
  std::vector<bp::Ref<bp::SceneObject>> btn;  // the ten HUD controls, by control index

  // The first enable comes while the scene is still waking its objects, before the controls'
  // rectangles have taken their places; the start, before the first frame is drawn, stands in for
  // it. Every later enable applies at once.
  void start() override { apply(); }
  void onEnable() override {
    if (started()) apply();
  }

  static void describe(bp::TypeBuilder& t) { t.field("btn", &buttonsetGamePlay::btn); }

 private:
  void apply();
};

#pragma once
// The layout editor screen itself: the clock runs while it is open, and its back button or the
// device's back key leaves for the menu it was opened from. Everything the player saves here is
// already in the store, written while they edit.

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class LayoutEditorScreen : public bp::Component {
  BP_COMPONENT(LayoutEditorScreen)
 public:
  std::string backScene = "MainMenu";
  bp::Ref<bp::SceneObject> Loading;  // shown while the next scene loads (optional)

  void start() override;
  void update() override;
  void Back();

  static void describe(bp::TypeBuilder& t) {
    t.field("backScene", &LayoutEditorScreen::backScene)
        .field("Loading", &LayoutEditorScreen::Loading)
        .op("Back", &LayoutEditorScreen::Back);
  }

 private:
  bool leaving_ = false;
};

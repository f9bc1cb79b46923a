#pragma once
// The main menu: one handler for the whole family of menu buttons, which passes the button's
// command word. Play leads to the vehicle shop; settings, exit and the links stay in the menu.
// The back key asks for the exit panel.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class MainMenuScript : public bp::Component {
  BP_COMPONENT(MainMenuScript)
 public:
  bp::Ref<bp::SceneObject> LoadingPanel;
  bp::Ref<bp::SceneObject> SettingPanel;
  bp::Ref<bp::SceneObject> ExitPanel;
  std::string RateUs;   // opened by "Rateus"
  std::string MoreApp;  // opened by "Moreapp"
  std::string privacy;  // kept with the others; "Privacy" opens the game's privacy setting
  SoundRef Mm;   // the menu music
  SoundRef Tap;  // the tap sound (these commands do not play it)

  void start() override;
  void update() override;
  void AllButtonHandlerFunction(const std::string& Name);

  static void describe(bp::TypeBuilder& t);
};

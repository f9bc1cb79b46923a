#pragma once
// Two menu-button operations on their own: load a scene behind the loading overlay, and quit.
// ReadTotalCoins shows the coin balance; GameAdsLinks links to another game of ours.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class MainMenu : public bp::Component {
  BP_COMPONENT(MainMenu)
 public:
  bp::Ref<bp::SceneObject> Loading;
  void LoadLevel(const std::string& name);
  void Exit();
  static void describe(bp::TypeBuilder& t) {
    t.field("Loading", &MainMenu::Loading).op("LoadLevel", &MainMenu::LoadLevel).op("Exit", &MainMenu::Exit);
  }
};

class ReadTotalCoins : public bp::Component {
  BP_COMPONENT(ReadTotalCoins)
 public:
  LabelRef coinsTXT;
  void start() override;
  static void describe(bp::TypeBuilder& t) { t.field("coinsTXT", &ReadTotalCoins::coinsTXT); }
};

class GameAdsLinks : public bp::Component {
  BP_COMPONENT(GameAdsLinks)
 public:
  void Kestrova_GameLink();
  static void describe(bp::TypeBuilder& t) { t.op("Kestrova_GameLink", &GameAdsLinks::Kestrova_GameLink); }
};

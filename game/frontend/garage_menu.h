#pragma once
// The garage screen's own small jobs: its music follows "Sound", buttons tap, the coin balance
// shows when it opens, the shop panel (coins short for a rim set) closes, and back leads to the
// vehicle shop.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class GarageMenu : public bp::Component {
  BP_COMPONENT(GarageMenu)
 public:
  SoundRef Tap;
  SoundRef Mm;
  bp::Ref<bp::SceneObject> Shop;
  LabelRef Coins;
  bp::Ref<bp::SceneObject> Loading;

  void start() override;
  void PlayTap() { play(Tap); }
  void Back();
  void HideShop() {
    play(Tap);
    showObject(Shop, false);
  }

  static void describe(bp::TypeBuilder& t) {
    t.field("Tap", &GarageMenu::Tap)
        .field("Mm", &GarageMenu::Mm)
        .field("Shop", &GarageMenu::Shop)
        .field("Coins", &GarageMenu::Coins)
        .field("Loading", &GarageMenu::Loading)
        .op("Back", &GarageMenu::Back)
        .op("PlayTap", &GarageMenu::PlayTap)
        .op("HideShop", &GarageMenu::HideShop);
  }
};

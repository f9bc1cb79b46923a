/*
 * Small menu actions that pass straight to the shared scene, quit and link helpers, plus a coin
 * label filled once at start.
 */
#include "game/frontend/main_menu.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/common/open_link.h"
#include "game/common/scene_change.h"
#include "game/state/saved_keys.h"

void MainMenu::LoadLevel(const std::string& name) { loadSceneBehind(engine(), Loading, name); }

void MainMenu::Exit() { quitGame(engine()); }

void ReadTotalCoins::start() {
  bp::Store* store = engine().service<bp::Store>();
  // Without a store the label shows a balance of 0.
  const int coins = store ? keys::get(store, keys::Coins) : 0;
  setText(coinsTXT, "Total Scores : " + std::to_string(coins));
}

void GameAdsLinks::Kestrova_GameLink() { openLink(engine(), linkAddress(engine(), "gamelink")); }

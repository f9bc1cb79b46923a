/*
 * Gives each of the three level grids its progress key and button actions. A pick stores the level
 * number and then loads the play scene, after a delay in the parking and city grids and at once in
 * ModeSelection. The parking and city picks also set a static flag that tells which grid was used.
 */
#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/mode_selection.h"
#include "game/state/saved_keys.h"

namespace {
// Seconds between picking a level and its scene loading, with the overlay up.
constexpr float kLevelDelay = 2;
}  // namespace

const keys::IntKey& LevelSelection::progressKey() const { return keys::Level; }

void LevelSelection::LevelButtonFunction(int LevelNumber) {
  play(Tap);
  levelParking = true;
  chooseLevel(keys::Currentlevel, LevelNumber);
  // The level is stored before the delay starts, so it is in place when the scene loads.
  // MainManuFunction is also a registered operation, and calling it directly loads without the
  // wait.
  invoke(&LevelSelection::MainManuFunction, kLevelDelay);
}

void LevelSelection::BackButtonFunction() {
  play(Tap);
  if (AdManager* ad = ads()) ad->ShowInterstitial();
  showObject(LoadingPanel, true);
  engine().scenes().load("CarSelection");
}

void LevelSelection::MainManuFunction() { playIn("GamePlay"); }

const keys::IntKey& LevelCity::progressKey() const { return keys::Levelcity; }

void LevelCity::LevelButtonFunction(int LevelNumber) {
  play(Tap);
  levelCity = true;
  chooseLevel(keys::Currentlevelcity, LevelNumber);
  invoke(&LevelCity::MainManuFunction, kLevelDelay);
}

void LevelCity::BackButtonFunction() {
  play(Tap);
  bp::Store* store = engine().service<bp::Store>();
  debugLog("levelsSel    =" + std::to_string(store ? keys::get(store, keys::Currentlevelcity) : 0));
  showObject(LoadingPanel, true);
  engine().scenes().load("CarSelection");
}

void LevelCity::MainManuFunction() { playIn("GameCity"); }

// The same key as LevelSelection, so progress in either grid opens buttons in both.
const keys::IntKey& ModeSelection::progressKey() const { return keys::Level; }

void ModeSelection::LevelButtonFunction(int LevelNumber) {
  play(Tap);
  chooseLevel(keys::Currentlevel, LevelNumber);
  playIn("GamePlay");
}

void ModeSelection::BackButtonFunction() {
  play(Tap);
  showObject(LoadingPanel, true);
  engine().scenes().load("MainMenu");
}

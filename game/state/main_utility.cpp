/*
 * Ties the menu scenes to the saved state, the master volume and scene loading. On awake it sets
 * the render height and fills in the first-run defaults; start then brings the volume and the
 * sound buttons in line with the saved Sound value. The button operations change the same volume,
 * key and buttons, so the next start finds the player's choice. Store and audio are looked up at
 * each use, and the work that needs a missing one is skipped.
 */
#include "game/state/main_utility.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/common/engine_links.h"
#include "game/common/open_link.h"
#include "game/common/scene_change.h"
#include "game/state/saved_keys.h"

void MainUtility::describe(bp::TypeBuilder& t) {
  // These strings are the names the members are registered under, separate from the C++ names, so
  // renaming a member does not change them.
  t.field("Loading", &MainUtility::Loading)
      .field("yesB", &MainUtility::yesB)
      .field("noB", &MainUtility::noB)
      .field("MainMenuOBJ", &MainUtility::MainMenuOBJ)
      .field("CarSelectOBJ", &MainUtility::CarSelectOBJ)
      .field("startingScore", &MainUtility::startingScore)
      .field("xx", &MainUtility::xx)
      .field("yy", &MainUtility::yy)
      .op("musisON", &MainUtility::musisON)
      .op("musisOff", &MainUtility::musisOff)
      .op("rateus", &MainUtility::rateus)
      .op("privacy", &MainUtility::privacy)
      .op("moregame", &MainUtility::moregame)
      .op("OpenURL", &MainUtility::OpenURL)
      .op("SetTrue", &MainUtility::SetTrue)
      .op("SetFalse", &MainUtility::SetFalse)
      .op("ToggleObject", &MainUtility::ToggleObject)
      .op("LoadLevel", &MainUtility::LoadLevel)
      .op("Exit", &MainUtility::Exit);
}

void MainUtility::awake() {
  // The screen size asked for sets the height the 3D view renders at; the window keeps its own
  // size and mode (a desktop must not switch to full screen behind the player's back).
  engine().screen().setRenderHeight(yy);
  firstRun();
}

void MainUtility::firstRun() {
  bp::Store* store = engine().service<bp::Store>();
  // Without a store nothing is marked as done, so the defaults wait for a run that has one.
  if (!store || keys::isYes(keys::get(*store, keys::FirstRun))) return;
  keys::set(*store, keys::FirstRun, keys::Yes);
  keys::set(*store, keys::levelNum(VehicleType::Car), 1);
  keys::set(*store, keys::levelNum(VehicleType::Bus), 1);
  keys::set(*store, keys::levelNum(VehicleType::Truck), 1);
  keys::set(*store, keys::AmbientSound, keys::Yes);
  keys::set(*store, keys::Controll, 1);
  keys::set(*store, keys::Sea, keys::Yes);
  keys::set(*store, keys::Car0, keys::Yes);
  keys::set(*store, keys::Bus0, keys::Yes);
  keys::set(*store, keys::Truck0, keys::Yes);
  // Sets the balance rather than adding to it, so coins stored earlier are replaced.
  keys::set(*store, keys::Coins, startingScore);
}

void MainUtility::start() {
  // Gets game time running at normal speed, whatever scale was in force before.
  time().setTimeScale(1);
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  // Only 1 and 0 mean anything; another stored value leaves sound and buttons as they are.
  auto* audio = engine().service<bp::Audio>();
  // An absent key reads as 0, so until something stores 1 the menu starts muted with yesB showing.
  if (keys::get(store, keys::Sound) == 1) {
    if (audio) audio->setMasterVolume(1);
    showSoundButtons(true);
  }
  if (keys::get(store, keys::Sound) == 0) {
    if (audio) audio->setMasterVolume(0);
    showSoundButtons(false);
  }
}

void MainUtility::update() {
  if (!engine().config().devMode) return;
  auto* input = engine().service<bp::Input>();
  bp::Store* store = engine().service<bp::Store>();
  if (!input || !store) return;
  if (input->keyDown(bp::Key::H)) {
    // This clears FirstRun too, so the defaults come back when firstRun next runs; until then
    // reads give each key's absent value.
    store->deleteAll();
    debugLog("all saved state deleted");
  }
  // Comes after the wipe, so pressing both keys in one frame leaves exactly 14000 coins.
  if (input->keyDown(bp::Key::E)) keys::add(*store, keys::Coins, 14000);
}

void MainUtility::showSoundButtons(bool soundOn) {
  showObject(yesB, !soundOn);
  showObject(noB, soundOn);
}

void MainUtility::musisON() {
  // The three steps are independent: without audio the choice is still saved, and without a store
  // the volume still changes but is not remembered.
  if (auto* audio = engine().service<bp::Audio>()) audio->setMasterVolume(1);
  // Sound is stored as 1 or 0, not as the 3 of keys::Yes, and start compares with these numbers.
  if (bp::Store* store = engine().service<bp::Store>()) keys::set(store, keys::Sound, 1);
  showSoundButtons(true);
}

void MainUtility::musisOff() {
  if (auto* audio = engine().service<bp::Audio>()) audio->setMasterVolume(0);
  if (bp::Store* store = engine().service<bp::Store>()) keys::set(store, keys::Sound, 0);
  showSoundButtons(false);
}

// These three pass a name to linkAddress and open what it returns, while OpenURL takes the address
// itself from its caller.
void MainUtility::rateus() { openLink(engine(), linkAddress(engine(), "rateus")); }
void MainUtility::privacy() { openLink(engine(), linkAddress(engine(), "privacy")); }
void MainUtility::moregame() { openLink(engine(), linkAddress(engine(), "moregame")); }
void MainUtility::OpenURL(const std::string& val) { openLink(engine(), val); }

// A null target is accepted and does nothing.
void MainUtility::SetTrue(bp::SceneObject* target) {
  if (target) target->setActive(true);
}
void MainUtility::SetFalse(bp::SceneObject* target) {
  if (target) target->setActive(false);
}
void MainUtility::ToggleObject(bp::SceneObject* target) { toggleShown(bp::Ref<bp::SceneObject>(target)); }

void MainUtility::LoadLevel(const std::string& name) { loadSceneBehind(engine(), Loading, name); }

void MainUtility::Exit() { quitGame(engine()); }

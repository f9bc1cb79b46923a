/*
 * Runs the main menu through one handler that picks its action from the button's name. The back
 * key enters the same handler as "Exit", so it opens the same panel as the button. Opening the
 * setting or exit panel shows the MRec ad, and closing it hides the ad again. The sound choice is
 * saved and applied to the menu music at once, and start applies the saved value on the next
 * visit.
 */
#include "game/frontend/main_menu_script.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/common/open_link.h"
#include "game/common/scene_change.h"
#include "game/state/saved_keys.h"

void MainMenuScript::describe(bp::TypeBuilder& t) {
  t.field("LoadingPanel", &MainMenuScript::LoadingPanel)
      .field("SettingPanel", &MainMenuScript::SettingPanel)
      .field("ExitPanel", &MainMenuScript::ExitPanel)
      .field("RateUs", &MainMenuScript::RateUs)
      .field("MoreApp", &MainMenuScript::MoreApp)
      .field("privacy", &MainMenuScript::privacy)
      .field("Mm", &MainMenuScript::Mm)
      .field("Tap", &MainMenuScript::Tap)
      .op("AllButtonHandlerFunction", &MainMenuScript::AllButtonHandlerFunction);
}

namespace {
void setVolume(const SoundRef& source, float v) {
  if (bp::AudioSource* s = source.get()) s->volume = v;
}
}  // namespace

void MainMenuScript::start() {
  if (AdManager* ad = ads()) ad->HideMRec();
  time().setTimeScale(1);
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  // Only 0 and 1 change the volume; any other stored value leaves the source as it is set.
  if (keys::get(store, keys::Sound) == 0) setVolume(Mm, 0);
  if (keys::get(store, keys::Sound) == 1) setVolume(Mm, 1);
}

void MainMenuScript::update() {
  auto* input = engine().service<bp::Input>();
  if (!input || !input->backPressed()) return;
  if (AdManager* ad = ads()) {
    ad->ShowMRec();
    ad->ShowInterstitial();
  }
  // Back asks first: this opens the exit panel, and only "Exityes" quits.
  AllButtonHandlerFunction("Exit");
}

// Names must match exactly, including case, and an unknown name does nothing. "Yes" and "No"
// switch the sound; the answers on the exit panel are "Exityes" and "Exitno".
void MainMenuScript::AllButtonHandlerFunction(const std::string& Name) {
  AdManager* ad = ads();
  bp::Store* store = engine().service<bp::Store>();
  if (Name == "Play" || Name == "Play_car") {
    loadSceneBehind(engine(), LoadingPanel, "CarSelection");
    if (ad) ad->ShowInterstitial();
  } else if (Name == "Setting") {
    if (ad) {
      ad->ShowMRec();
      ad->ShowInterstitial();
    }
    showObject(SettingPanel, true);
  } else if (Name == "Yes") {
    // The menu music only; the master volume is MainUtility's.
    setVolume(Mm, 1);
    if (store) keys::set(store, keys::Sound, 1);
  } else if (Name == "No") {
    if (store) keys::set(store, keys::Sound, 0);
    setVolume(Mm, 0);
  } else if (Name == "Hidesetting") {
    if (ad) ad->HideMRec();
    showObject(SettingPanel, false);
  } else if (Name == "Exityes") {
    quitGame(engine());
  } else if (Name == "Exitno") {
    if (ad) ad->HideMRec();
    showObject(ExitPanel, false);
  } else if (Name == "Exit") {
    if (ad) {
      ad->ShowMRec();
      ad->ShowInterstitial();
    }
    showObject(ExitPanel, true);
  } else if (Name == "Rateus") {
    openLink(engine(), RateUs);
  } else if (Name == "Moreapp") {
    openLink(engine(), MoreApp);
  } else if (Name == "Privacy") {
    // This address is looked up by key, while the two links above come from the component's own
    // fields.
    openLink(engine(), linkAddress(engine(), "privacy"));
  }
}

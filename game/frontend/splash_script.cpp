/*
 * Sets the first-launch sound values and leaves the splash, either by a timer or by a background
 * load.
 */
#include "game/frontend/splash_script.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/state/saved_keys.h"

void applyFirstLaunchSound(bp::Engine& engine) {
  bp::Store* store = engine.service<bp::Store>();
  // "Music" doubles as the first-launch marker: once it is not 0, neither value is written again.
  if (!store || keys::get(store, keys::Music) != 0) return;
  keys::set(store, keys::Sound, 1);
  keys::set(store, keys::Music, 1);
}

void SplashScript::start() {
  // Without an ad manager the timer below still runs.
  if (AdManager* ad = ads()) {
    ad->ShowBanner();
    ad->ShowMRec();
  }
  invoke(&SplashScript::MainManuFunction, 5);
  applyFirstLaunchSound(engine());
}

void SplashScript::MainManuFunction() { engine().scenes().load("MainMenu"); }

void SplashLoading::start() {
  load_ = engine().scenes().loadAsync(levelName);
  applyFirstLaunchSound(engine());
}

#include "game/frontend/splash_script.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/state/saved_keys.h"

void applyFirstLaunchSound(bp::Engine& engine) {
  bp::Store* store = engine.service<bp::Store>();
  if (!store || store->getInt(keys::Music) != 0) return;
  store->setInt(keys::Sound, 1);
  store->setInt(keys::Music, 1);
}

void SplashScript::start() {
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

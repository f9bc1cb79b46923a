/*
 * Carries out the pause panel's buttons. Pause sets the time scale to 0, and Resume, Retry and
 * Exit each put it back to 1. The object that ToggleHelper switches is looked up once, 0.03
 * seconds after the start.
 */
#include "game/level/pause_men.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/level/level_links.h"
#include "game/state/saved_keys.h"

void PauseMen::start() { startTask(findArrow()); }

bp::Task PauseMen::findArrow() {
  co_await bp::WaitForSeconds{0.03f};
  helperArrow = findTaggedEvenHidden(engine(), "Helper");
}

void PauseMen::Pause() {
  showObject(PauseMenu, true);
  const bp::Store* store = engine().service<bp::Store>();
  // The total is read anew at each pause, so coins earned since the last one are included.
  setText(AllScore, "Total Score is :   " + std::to_string(keys::get(store, keys::Coins)));
  time().setTimeScale(0);
  if (AdManager* ad = ads()) ad->ShowInterstitial();
}

void PauseMen::Resume() {
  showObject(PauseMenu, false);
  time().setTimeScale(1);
}

void PauseMen::Retry() {
  showObject(loading, true);
  showObject(PauseMenu, false);
  // Undoes Pause before the reload, as start does not reset the time scale.
  time().setTimeScale(1);
  reloadScene(engine());
}

void PauseMen::GameRetry() { Retry(); }

void PauseMen::Exit() {
  time().setTimeScale(1);
  showObject(loading, true);
  engine().scenes().load("MainMenu");
}

void PauseMen::ToggleHelper() { toggleShown(helperArrow); }

void PauseMen::SetTrue(bp::SceneObject* target) {
  if (target) target->setActive(true);
}

void PauseMen::SetFalse(bp::SceneObject* target) {
  if (target) target->setActive(false);
}

/*
 * Builds a gameplay scene from the stored level and vehicle indices, then handles its buttons and
 * delayed outcomes. start() activates the matching layout, map, start point and vehicle, and moves
 * the vehicle into place. update() turns the static flags into delayed calls and runs the optional
 * timer. Button words pause or resume through the time scale, or leave through leaveFor(), which
 * restores it before loading.
 */
#include "game/level/gameplay_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/level/gama_city.h"
#include "game/level/gama_manager.h"
#include "game/level/level_links.h"
#include "game/level/show_me.h"
#include "game/state/saved_keys.h"

namespace {

// Cuts towards zero, so 59.9 shows as "59".
std::string wholePart(float v) { return std::to_string(static_cast<long>(std::trunc(v))); }

bp::SceneObject* at(const std::vector<bp::Ref<bp::SceneObject>>& list, int index) {
  // A missing entry or an empty reference gives null, which show() ignores.
  const bp::Ref<bp::SceneObject>* r = itemAt(list, index);
  return r ? r->get() : nullptr;
}

void show(bp::SceneObject* o) {
  if (o) o->setActive(true);
}

}  // namespace

template <class Self>
void GameplayController<Self>::start() {
  time().setTimeScale(1);
  setText(MinutText, wholePart(Minuts));
  bp::Store* store = engine().template service<bp::Store>();
  if (!store) return;
  if (bp::AudioSource* music = Mm.get()) {
    const int sound = keys::get(*store, keys::Sound);
    // A stored value that is neither on nor off leaves the volume as the scene set it.
    if (sound == keys::SoundOff) music->volume = 0;
    if (sound == keys::SoundOn) music->volume = 1;
  }
  const int level = keys::get(*store, Self::kLevelKey);
  // Every level played (or an index past the last one): back to the vehicle shop.
  if (level >= Self::kLevelCount) {
    // Returns before anything is activated, since the lists are indexed by level below.
    engine().scenes().load("CarSelection");
    return;
  }
  // A pending "Show me" drives the vehicle the level was laid out for; the choice stays stored.
  const int car = ShowMe::vehicleFor(keys::get(*store, keys::Car));
  show(at(Levels, level));
  show(at(map, car));
  show(at(postion, level));
  show(at(Player, car));
  applyLevelLook(level);
  Ply = at(Player, car);
  bp::SceneObject* point = at(postion, level);
  // Without both a vehicle and a start point, the vehicle stays where the scene placed it.
  if (Ply && point) {
    Ply->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
  }
}

template <class Self>
void GameplayController<Self>::update() {
  if (LevelCompletFlag) {
    // The flag is cleared right after scheduling, or each frame would queue another call. If both
    // flags are up, completion goes first and failure waits for the next update.
    invoke(&GameplayController::CompeleteMethod, Delay_LevelComplete);
    LevelCompletFlag = false;
  } else if (LevelFailFlag) {
    LevelFailFlag = false;
    invoke(&GameplayController::FailMethod, Delay_LevelFail);
  }
  if (TimerOn) {
    Seconds -= time().deltaTime();
    setText(SecondText, wholePart(Seconds));
    if (Seconds <= 1) {
      Minuts -= 1;
      Seconds = 60;
      setText(MinutText, wholePart(Minuts));
    }
  }
}

template <class Self>
void GameplayController<Self>::CheckFunction() {
  LevelCompletFlag = true;
}

template <class Self>
void GameplayController<Self>::CompeleteMethod() {}

template <class Self>
void GameplayController<Self>::FailMethod() {
  time().setTimeScale(0);
  showObject(AllButtonPanel, false);
  showObject(FailPanel, true);
}

template <class Self>
void GameplayController<Self>::leaveFor(const std::string& scene) {
  time().setTimeScale(1);
  showObject(LoadingPanel, true);
  engine().scenes().load(scene);
}

template <class Self>
void GameplayController<Self>::AllButtonHandler_Function(const std::string& ButtonName) {
  debugLog("i am pause");
  // Only the parking-mode controller asks for advertisements.
  AdManager* ad = Self::kUsesAds ? ads() : nullptr;
  if (ButtonName == "pause") {
    play(ButtonSound);
    if (ad) {
      ad->ShowMRec();
      ad->ShowInterstitial();
    }
    time().setTimeScale(0);
    showObject(AllButtonPanel, false);
    showObject(PausePanel, true);
  } else if (ButtonName == "resume") {
    if (ad) ad->HideMRec();
    time().setTimeScale(1);
    play(ButtonSound);
    showObject(AllButtonPanel, true);
    showObject(PausePanel, false);
  } else if (ButtonName == "restart" || ButtonName == "comRestart") {
    play(ButtonSound);
    if (ad) {
      ad->HideMRec();
      ad->ShowInterstitial();
    }
    // After a win the stored index is already the next level; step back to the one just won.
    if (ButtonName == "comRestart") addToLevelIndex(engine(), Self::kLevelKey, -1);
    leaveFor(Self::kSceneName);
    if (ad && ButtonName == "restart") ad->ShowInterstitial();
  } else if (ButtonName == "home" || ButtonName == "next") {
    play(ButtonSound);
    if (ad) {
      ad->HideMRec();
      ad->ShowInterstitial();
    }
    leaveFor(ButtonName == "home" ? "MainMenu" : "LevelSelection");
  }
}

// The member bodies live in this source file, so each controller class needs its own instantiation
// here to link.
template class GameplayController<GamaManager>;
template class GameplayController<GamaCity>;

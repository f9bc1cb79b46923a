/*
 * Carries a level from its first frame to a win or a loss. Each frame the two end flags either
 * start a one-second wait or cancel it; the task that wakes from the wait marks the level
 * finished, pays out and opens the panel, with two steps left to the derived classes. Losses come
 * from reported hits or from the countdown. They are refused once levelOver holds, and each one
 * also halts the manager, either by destroying it or by stopping the wait and disabling it.
 */
#include "game/level/parking_level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "game/level/countdown.h"
#include "game/level/level_progress.h"
#include "game/state/saturating.h"
#include "game/state/saved_keys.h"

namespace {
const bp::Color kBayEmpty = bp::Color::white();
const bp::Color kBayTaken = bp::Color::green();
}  // namespace

void ParkingLevel::start() {
  showObject(TimeDownMenu, timeLimit);
  // endTime only feeds the countdown label; the win itself is timed by the wait in
  // CheckTimeToFinisheD, which lasts the same second.
  endTime = time().time() + 1;
  setText(CountDownText, "1");
  As = addFlatSource(gameObject());
}

void ParkingLevel::update() {
  if (FinisheD) return;
  const float now = time().time();
  if (tFront && tBack) {
    // This branch runs on each frame of the hold, so without the check a new wait would start
    // every frame.
    if (!isRunning(check_)) check_ = startTask(CheckTimeToFinisheD());
    isFinish = true;
    setMaterialColor(ParkRenderer, kBayTaken);
    if (canLoadinnn) {
      showObject(TimerCountMen, true);
      showObject(CountDownText, true);
    }
    // Truncation drops the fraction, so 0.98 s left already reads 0, and the clamp keeps a passed
    // endTime from showing as a negative number.
    setText(CountDownText, std::to_string(std::max(0, static_cast<int>(std::trunc(endTime - now)))));
  } else {
    // If either end leaves, the wait is cancelled, so coming back in means holding the full second
    // again.
    if (check_) stopTask(check_);
    isFinish = false;
    showObject(TimerCountMen, false);
    endTime = now + 1;
    setText(CountDownText, "1");
    setMaterialColor(ParkRenderer, kBayEmpty);
  }
  if (timeLimit) TimeDown();
}

bp::Task ParkingLevel::CheckTimeToFinisheD() {
  co_await bp::WaitForSeconds{1};
  // The state is tested again because it may have changed during the wait; Score keeps a level
  // from being awarded twice.
  if (!isFinish || Score) co_return;
  // Set before anything is paid out: from here levelOver is true, so later hits or a time-up are
  // refused and update returns at once.
  FinisheD = true;
  Score = true;
  if (demonstration) {
    // The hold of a win, without its panel or anything written.
    debugLog("level shown");
    showObject(TimerCountMen, false);
    showObject(CountDownText, false);
    freezePlayer(engine());
    co_return;
  }
  debugLog("level won with " + std::to_string(CollisionCount) + " hits");
  bp::Store* store = engine().service<bp::Store>();
  if (store) {
    award(*store);
    unlockNextLevel(*store, vType);
  }
  showWinPanel();
  showObject(TimerCountMen, false);
  showObject(CountDownText, false);
  showObject(Controller, false);
  if (store) advanceModes(*store);
}

// Besides paying the coins, this shows the star, plays the clip, fills the result labels and
// freezes the vehicle. With one hit and the default scores it adds 2 coins and shows star2.
void ParkingLevel::award(bp::Store& store) {
  struct Row {
    int coins;
    bp::Ref<bp::SceneObject> star;
    const ClipName* clip;
  };
  Row row;
  switch (CollisionCount) {
    case 0: row = {CollisionScore0, star3, &clipSucces}; break;
    case 1: row = {CollisionScore1, star2, &clipSucces}; break;
    case 2: row = {CollisionScore2, star1, &clipSucces}; break;
    case 3: row = {CollisionScore3, nullptr, &clipLost}; break;
    default: return;  // four hits end the level before it can be won
  }
  keys::add(store, keys::Coins, row.coins);
  setText(FinishScoreText, "Awarded Coins : " + std::to_string(row.coins));
  showObject(row.star, true);
  playClip(As, *row.clip);
  // Recorded before the label below is read back, so a new best time already appears there.
  recordBestTime(store, vType, levelId(store), minutes, seconds);
  setText(bestTime, ReadBestTime());
  setText(currentTime, ReadCurrentTIme());
  freezePlayer(engine());
}

int ParkingLevel::levelId(const bp::Store& store) const { return keys::get(store, keys::levelId(vType)); }

void ParkingLevel::TimeDown() {
  switch (stepCountdown(minutes, seconds, time().deltaTime())) {
    case CountdownShow::Nothing: break;
    case CountdownShow::Expired: setText(_text, expiredText()); break;
    case CountdownShow::Running: setText(_text, paddedTime(minutes, seconds)); break;
  }
  // Tested after the label is written, because TimeFailed puts its own final text over it.
  if (countdownOver(minutes, seconds)) TimeFailed();
}

void ParkingLevel::frontInBay(bool inside) { tFront = inside; }
void ParkingLevel::backInBay(bool inside) { tBack = inside; }

void ParkingLevel::cornerHeld(int tNum, bool inside) {
  switch (tNum) {
    case 1: t0 = inside; break;
    case 2: t1 = inside; break;
    case 3: t2 = inside; break;
    case 4: t3 = inside; break;
    default: break;  // no such corner
  }
}

bool ParkingLevel::recordHit() {
  // A won level is not lost afterwards, and a lost one counts no more.
  if (levelOver()) return false;
  CollisionCount = saturatingAdd(CollisionCount, 1);
  play(AlarmSound);
  setText(CollistionCountText, std::to_string(CollisionCount));
  return true;
}

bool ParkingLevel::countHit() {
  if (!recordHit()) return false;
  // Hits 1 to 3 return here and play goes on; the fourth falls through to the loss.
  if (CollisionCount < kHitsToLose) return true;
  lost_ = true;
  debugLog("level lost: too many hits");
  showObject(FailedMenu, true);
  showObject(Controller, false);
  freezePlayer(engine());
  // Ends the per-frame step and any completion check still waiting.
  destroy(*this);
  return true;
}

bool ParkingLevel::parkedCarTouched() {
  if (!recordHit()) return false;
  // Lost whatever the count is, even on the first hit; recordHit refuses further reports from now
  // on.
  lost_ = true;
  debugLog("level lost: parked car hit");
  showObject(FailedMenu, true);
  destroy(*this);
  return true;
}

void ParkingLevel::TimeFailed() {
  // A level ends once: a won level is not lost afterwards, and a second report (the manager's own
  // countdown and a stand-alone one) does not sound the loss twice.
  if (levelOver()) return;
  lost_ = true;
  debugLog("level lost: time is up");
  // A completion check still waiting cannot win a level that has run out of time.
  if (check_) stopTask(check_);
  playClip(As, clipLost);
  showObject(FailedMenu, true);
  showObject(TimerCountMen, false);
  showObject(CountDownText, false);
  showObject(Controller, false);
  // The manager is disabled here, not destroyed as after a loss by hits, so lost() can still be
  // asked.
  setEnabled(false);
  setText(_text, "00:00");
  freezePlayer(engine());
}

std::string ParkingLevel::ReadBestTime() const {
  float m = 0, s = 0;
  // Without a store both values stay 0 and the text shows a zero time.
  if (const bp::Store* store = engine().service<bp::Store>()) readBestTime(*store, vType, levelId(*store), m, s);
  return "Best Time : " + paddedTime(m, s);
}

std::string ParkingLevel::ReadCurrentTIme() const { return "CurrentTime : " + paddedTime(minutes, seconds); }

void ParkingManager::complete() { showObject(FinishMenu, true); }

void ParkingManager::advanceModes(bp::Store& store) {
  // The two flags are tested independently: with both set, both modes advance and the cash is
  // added twice, 200 in all.
  if (LevelCity::levelCity) advanceMode(store, keys::Levelcity, keys::Currentlevelcity);
  if (LevelSelection::levelParking) advanceMode(store, keys::Level, keys::Currentlevel);
}

void ParkingCity::showWinPanel() { showObject(FinishMenu, true); }

void ParkingCity::advanceModes(bp::Store& store) { advanceMode(store, keys::Level, keys::Currentlevel); }

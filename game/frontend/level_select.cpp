/*
 * Fills the level list from the store at start, then loads the day or night scene for a picked
 * level. The unlocked count read at start decides which locks are hidden and which ids LoadLevel
 * accepts. The night choice passes through the store: the toggle writes it late, and LoadLevel
 * reads it from there.
 */
#include "game/frontend/level_select.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/common/scene_change.h"
#include "game/state/saved_keys.h"

void LevelSelect::describe(bp::TypeBuilder& t) {
  t.field("Locks", &LevelSelect::Locks)
      .field("temp", &LevelSelect::temp)
      .field("LevelSelectMenu", &LevelSelect::LevelSelectMenu)
      .field("CarSelectMenu", &LevelSelect::CarSelectMenu)
      .field("nightMode", &LevelSelect::nightMode)
      .field("bestTime", &LevelSelect::bestTime)
      .field("Loading", &LevelSelect::Loading)
      .field("LevelNameDay", &LevelSelect::LevelNameDay)
      .field("LevelNameNight", &LevelSelect::LevelNameNight)
      .field("vehicleType", &LevelSelect::vehicleType)
      .op("LoadLevel", &LevelSelect::LoadLevel)
      .op("SetNightMode", &LevelSelect::SetNightMode);
}

namespace {

// A number in its shortest general form ("7", "12.5"), with "0" in front below 10.
std::string twoDigits(float v) {
  // %g drops trailing zeros and keeps six significant digits: 7 gives "07" and 12.5 stays "12.5".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return (v < 10 ? "0" : "") + std::string(buf);
}

}  // namespace

std::string bestTimeLabel(float minutes, float seconds) {
  // Flooring keeps 59.9 seconds at "59", where rounding would show "60". Minutes are printed as
  // given, so they must already be whole.
  return twoDigits(minutes) + ":" + twoDigits(std::floor(seconds));
}

void LevelSelect::start() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  temp = keys::get(store, keys::levelNum(vehicleType));
  for (int i = 0; i < temp && static_cast<size_t>(i) < Locks.size(); ++i) showObject(Locks[static_cast<size_t>(i)], false);
  // Set without notifying, so that showing the stored choice does not count as a flip by the
  // player.
  if (bp::Toggle* toggle = nightMode.get()) toggle->setIsOnWithoutNotify(keys::get(store, keys::NightMode) == keys::Yes);
  for (size_t k = 0; k < bestTime.size(); ++k) {
    const int level = static_cast<int>(k);
    setText(bestTime[k], bestTimeLabel(keys::get(store, keys::minutes(vehicleType, level)),
                                       keys::get(store, keys::seconds(vehicleType, level))));
  }
}

void LevelSelect::LoadLevel(int id) {
  // With temp at 3, ids 0 to 2 pass. Until start has run temp is 0 and every id is refused.
  if (id < 0 || id >= temp) return;  // locked, or no such level
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  keys::set(store, keys::levelId(vehicleType), id);
  // Reads the stored choice, not the toggle, so a flip made less than 0.3 s earlier does not count
  // yet.
  const bool night = keys::get(store, keys::NightMode) == keys::Yes;
  loadSceneBehind(engine(), Loading, night ? LevelNameNight : LevelNameDay);
}

void LevelSelect::SetNightMode() { startTask(storeNightModeLater()); }

bp::Task LevelSelect::storeNightModeLater() {
  // The toggle is read after the wait, so with several quick flips the last task to finish writes
  // the final position.
  co_await bp::WaitForSeconds{0.3f};
  const bp::Toggle* toggle = nightMode.get();
  if (bp::Store* store = engine().service<bp::Store>())
    keys::set(store, keys::NightMode, toggle && toggle->isOn() ? keys::Yes : keys::No);
}

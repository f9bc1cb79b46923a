/*
 * Turns a won level into stored progress and reads best times back. The functions that take a
 * vehicle type do nothing to the store when it has no key prefix.
 */
#include "game/level/level_progress.h"

#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void recordBestTime(bp::Store& store, VehicleType v, int id, float minutes, float seconds) {
  if (vehiclePrefix(v).empty()) return;
  const keys::DynFloatKey mKey = keys::minutes(v, id);
  const keys::DynFloatKey sKey = keys::seconds(v, id);
  const float storedMinutes = keys::get(store, mKey);
  const float storedSeconds = keys::get(store, sKey);
  // With equal minutes only the seconds can improve, as from 1:20 to 1:35.
  if (storedMinutes == minutes && storedSeconds != seconds && storedSeconds < seconds)
    keys::set(store, sKey, seconds);
  // More minutes replace both parts even when the seconds are fewer: a stored 0:50 gives way to
  // 1:05.
  if (storedMinutes < minutes) {
    keys::set(store, mKey, minutes);
    keys::set(store, sKey, seconds);
  }
}

void readBestTime(const bp::Store& store, VehicleType v, int id, float& minutes, float& seconds) {
  minutes = 0;
  seconds = 0;
  if (vehiclePrefix(v).empty()) return;
  minutes = keys::get(store, keys::minutes(v, id));
  seconds = keys::get(store, keys::seconds(v, id));
}

void unlockNextLevel(bp::Store& store, VehicleType v) {
  if (vehiclePrefix(v).empty()) return;
  const keys::DynIntKey numKey = keys::levelNum(v);
  const int unlocked = keys::get(store, numKey);
  // With 5 unlocked, winning id 4 makes it 6, while replaying id 2 changes nothing.
  if (saturatingAdd(keys::get(store, keys::levelId(v)), 1) == unlocked) keys::add(store, numKey, 1);
}

void advanceMode(bp::Store& store, const keys::IntKey& unlockedKey, const keys::IntKey& currentKey) {
  const int unlocked = keys::get(store, unlockedKey);
  const int current = keys::get(store, currentKey);
  // Both values are read before either is raised. At the cap the unlocked count stays, but the
  // current level and the cash still go up.
  if (unlocked == saturatingAdd(current, 1) && unlocked < kModeLevelCap) keys::add(store, unlockedKey, 1);
  keys::add(store, currentKey, 1);
  keys::add(store, keys::Cash, kCashPerWin);
}

#include "game/level/level_progress.h"

#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void recordBestTime(bp::Store& store, VehicleType v, int id, float minutes, float seconds) {
  if (vehiclePrefix(v).empty()) return;
  const std::string mKey = keys::minutes(v, id);
  const std::string sKey = keys::seconds(v, id);
  const float storedMinutes = store.getFloat(mKey);
  const float storedSeconds = store.getFloat(sKey);
  if (storedMinutes == minutes && storedSeconds != seconds && storedSeconds < seconds)
    store.setFloat(sKey, seconds);
  if (storedMinutes < minutes) {
    store.setFloat(mKey, minutes);
    store.setFloat(sKey, seconds);
  }
}

void readBestTime(const bp::Store& store, VehicleType v, int id, float& minutes, float& seconds) {
  minutes = 0;
  seconds = 0;
  if (vehiclePrefix(v).empty()) return;
  minutes = store.getFloat(keys::minutes(v, id));
  seconds = store.getFloat(keys::seconds(v, id));
}

void unlockNextLevel(bp::Store& store, VehicleType v) {
  if (vehiclePrefix(v).empty()) return;
  const std::string numKey = keys::levelNum(v);
  const int unlocked = store.getInt(numKey);
  if (store.getInt(keys::levelId(v)) + 1 == unlocked) store.setInt(numKey, unlocked + 1);
}

void advanceMode(bp::Store& store, std::string_view unlockedKey, std::string_view currentKey) {
  const int unlocked = store.getInt(unlockedKey);
  const int current = store.getInt(currentKey);
  if (unlocked == current + 1 && unlocked < kModeLevelCap) store.setInt(unlockedKey, unlocked + 1);
  store.setInt(currentKey, current + 1);
  store.setInt(keys::Cash, store.getInt(keys::Cash) + kCashPerWin);
}

#pragma once
// What a won level writes to the saved state: best times, the next unlocked level, mode progress.

#include "game/state/saved_keys.h"

// Mode levels stop unlocking here.
inline constexpr int kModeLevelCap = 30;
// Cash added per advanced mode.
inline constexpr int kCashPerWin = 100;

// Keeps the greater remaining time of level `id` (minutes first, then seconds).
void recordBestTime(bp::Store& store, VehicleType v, int id, float minutes, float seconds);
// Stored best time of level `id`; 0:00 for a family outside Car, Bus, Truck.
void readBestTime(const bp::Store& store, VehicleType v, int id, float& minutes, float& seconds);
// Winning the last unlocked level of the family unlocks one more (no upper bound).
void unlockNextLevel(bp::Store& store, VehicleType v);
// One mode's progress after a win: unlock the next level if the current one was the last
// (below the cap), point at the next level, add the cash.
void advanceMode(bp::Store& store, const keys::IntKey& unlockedKey, const keys::IntKey& currentKey);

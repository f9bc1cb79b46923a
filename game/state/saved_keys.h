#pragma once
// Every saved-state key of the game in one place (the control-layout keys live with the layout
// model). Composite keys are a fixed text and a decimal number, no separator: "CarMinutes12".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/shared_types.h"

namespace keys {

// Run bookkeeping.
inline constexpr std::string_view FirstRun = "FirstRun";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Sea = "Sea";
inline constexpr std::string_view Loaded = "Loaded";
inline constexpr std::string_view Environment = "environment";
inline constexpr std::string_view Reward = "reward";

// Sound, graphics and controls.
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view AmbientSound = "AmbientSound";
inline constexpr std::string_view SunShaft = "SunShaft";
inline constexpr std::string_view ColorEffects = "ColorEffects";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Resolution = "Resolution";
inline constexpr std::string_view Controll = "Controll";
inline constexpr std::string_view NightMode = "NightMode";

// Money.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Cash = "cash";

// Level progress of the two modes.
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view Currentlevel = "Currentlevel";
inline constexpr std::string_view Levelcity = "Levelcity";
inline constexpr std::string_view Currentlevelcity = "Currentlevelcity";

// Vehicles.
inline constexpr std::string_view Car = "car";
inline constexpr std::string_view Car0 = "Car0";
inline constexpr std::string_view Bus0 = "Bus0";
inline constexpr std::string_view Truck0 = "Truck0";

// Yes/no flags store 3 for yes ("Sound" stores 1).
inline constexpr int Yes = 3;
inline constexpr int No = 0;

// Per vehicle family: "CarLevelNum", "BusLevelID", "TruckMinutes7", "CarSeconds7", "BusID",
// "CarColor2".
std::string levelNum(VehicleType v);
std::string levelId(VehicleType v);
std::string minutes(VehicleType v, int level);
std::string seconds(VehicleType v, int level);
std::string garageId(VehicleType v);
std::string color(VehicleType v, int vehicle);
// "Truck" + n, written by the garage browser for every family.
std::string truck(int n);
// Rims: "1Ring2" (car 1 owns rim set 2), "1RingID" (its chosen set).
std::string ring(int vehicle, int rimSet);
std::string ringId(int vehicle);

}  // namespace keys

// An item of a list chosen by a stored index: nullptr when the index is outside the list, so a
// stale or damaged index is "no such item", never a crash.
template <class T>
T* itemAt(std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}
template <class T>
const T* itemAt(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

#pragma once
// The one home of every saved-state key of the game. Nothing else in game/ writes key text.
//
// How to add a key:
//   1. Declare it below in its group, with its type and the value a read gives when it is absent
//      (0 in this game), and a comment saying what it means and what writes it first:
//        inline constexpr IntKey Coins{"Coins", 0};        // coin balance; 1400 at first run
//        inline constexpr FloatKey Volume{"Volume", 0.0f};  // ...
//      A composite key (a fixed text and a decimal number, no separator: "CarMinutes12") is a
//      function returning a DynIntKey or DynFloatKey; declare it here, define it in saved_keys.cpp.
//   2. Read and write it only through keys::get, keys::set and keys::add (below): the key's type
//      picks the store's int or float side, so a key is never read as the other type, and
//      keys::add saturates, so a counter never wraps.
//   3. Compare yes/no values with keys::Yes / keys::No (or keys::isYes), never a literal 3.
//
// The store (engine/store) returns the default a caller passes for an absent key; here that
// default travels with the key, so every reader of a key agrees on it.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/store/store.h"
#include "game/state/saturating.h"
#include "game/state/shared_types.h"

namespace keys {

// A saved key: its name, its type (int or float) and what a read yields when it is absent.
template <class T, class Name = std::string_view>
struct Key {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "the store holds ints and floats");
  Name name;
  T absent{};
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
// Composite keys build their name at run time.
using DynIntKey = Key<int, std::string>;
using DynFloatKey = Key<float, std::string>;

// Yes/no flags store 3 for yes and 0 for no ("Sound" stores 1 and 0: SoundOn, SoundOff).
inline constexpr int Yes = 3;
inline constexpr int No = 0;
constexpr bool isYes(int value) { return value == Yes; }

// ---- Run bookkeeping ----
inline constexpr IntKey FirstRun{"FirstRun", 0};       // 3 once the first-run defaults are written
inline constexpr IntKey Music{"Music", 0};             // 1 once the splash set the sound default
inline constexpr IntKey Sea{"Sea", 0};                 // 3 after first run; nothing reads it
inline constexpr IntKey Loaded{"Loaded", 0};           // chase camera's reload toggle: 3 or 7
inline constexpr int LoadedReloaded = 3;               //   the scene is the reloaded copy
inline constexpr int LoadedDone = 7;                   //   the reload has happened
inline constexpr IntKey Environment{"environment", 0};  // retries from the result panel
inline constexpr IntKey Reward{"reward", 0};           // last rewarded video: 0, 1 or 2
inline constexpr int RewardNone = 0;                   //   nothing to report
inline constexpr int RewardGranted = 1;                //   the reward was earned
inline constexpr int RewardFailed = 2;                 //   the video failed to load or show

// ---- Sound, graphics and controls ----
inline constexpr IntKey Sound{"Sound", 0};                // 1 on, 0 off; 1 after the splash
inline constexpr int SoundOn = 1;
inline constexpr int SoundOff = 0;
inline constexpr IntKey AmbientSound{"AmbientSound", 0};  // Yes on; Yes after first run
inline constexpr IntKey SunShaft{"SunShaft", 0};          // Yes on; absent is off
inline constexpr IntKey ColorEffects{"ColorEffects", 0};  // Yes on; absent is off
inline constexpr IntKey Quality{"Quality", 0};            // quality level 0, 3 or 5
inline constexpr IntKey Resolution{"Resolution", 0};      // screen height 506, 720 or 1080;
                                                          //   the settings write 720 over 0
inline constexpr IntKey Controll{"Controll", 0};          // 0 arrows, 1 wheel, 2 neither;
                                                          //   1 after first run
inline constexpr IntKey NightMode{"NightMode", 0};        // Yes night; anything else day
// Yes once the player picked arrows, wheel or tilt on entering a level; until then (a new player,
// or a store from before the choice existed) the first level entered offers it.
inline constexpr IntKey ControlChosen{"ControlChosen", 0};
// The driving aids' switches (settings panel). These three read as their default when absent,
// so a player who never opened the settings gets the aids a new car comes with.
inline constexpr IntKey ParkingSensors{"ParkingSensors", Yes};    // Yes beep and show the strip; No off
inline constexpr IntKey ReversingCamera{"ReversingCamera", Yes};  // Yes picture in reverse; No off
inline constexpr IntKey PathArc{"PathArc", No};                   // Yes draw the wheels' path; No off
inline constexpr IntKey Ghost{"Ghost", Yes};                       // Yes the best park's ghost drives; No off
// The desktop keyboard's bindings, one key per action ("KeyBindings0" throttle ... in the order of
// KeyAction, game/controls/key_map.h): the action's keys packed with a check (KeyMap::load);
// absent: that action's default keys.
DynIntKey keyBindings(int action);

// ---- Money (both saturate: keys::add) ----
inline constexpr IntKey Coins{"Coins", 0};  // coin balance; startingScore (1400) at first run
inline constexpr IntKey Cash{"cash", 0};    // cash balance; the shop writes 50 over exactly 0

// ---- Level progress of the two modes ----
inline constexpr IntKey Level{"Level", 0};                // unlocked "Level" levels, 1 to 30;
                                                          //   the grids write 1 over 0
inline constexpr IntKey Currentlevel{"Currentlevel", 0};  // 0-based level being played
inline constexpr IntKey Levelcity{"Levelcity", 0};        // unlocked city levels, 1 to 30
inline constexpr IntKey Currentlevelcity{"Currentlevelcity", 0};  // 0-based city level

// ---- Vehicles ----
inline constexpr IntKey Car{"car", 0};         // vehicle chosen in the shop
inline constexpr IntKey Car0{"Car0", 0};       // first vehicles owned: Yes after first run
inline constexpr IntKey Bus0{"Bus0", 0};
inline constexpr IntKey Truck0{"Truck0", 0};

// ---- Per vehicle family (Car, Bus, Truck) ----
DynIntKey levelNum(VehicleType v);              // "CarLevelNum": unlocked levels; 1 after first run
DynIntKey levelId(VehicleType v);               // "BusLevelID": level chosen in the list (0)
DynFloatKey minutes(VehicleType v, int level);  // "TruckMinutes7": best remaining time, minutes
DynFloatKey seconds(VehicleType v, int level);  // "CarSeconds7": and its seconds (0.0)
DynIntKey garageId(VehicleType v);              // "BusID": vehicle shown in the garage (0)
DynIntKey color(VehicleType v, int vehicle);    // "CarColor2": paint 0 to 7 (0)
// "Truck" + n, written by the garage browser for every family (absent).
DynIntKey truck(int n);
// A shop vehicle's ownership flag is its object's name: nonzero owned (absent: locked).
DynIntKey owned(std::string_view vehicleName);
// Rims: "1Ring2" (car 1 owns rim set 2: Yes), "1RingID" (its chosen set, 0).
DynIntKey ring(int vehicle, int rimSet);
DynIntKey ringId(int vehicle);

// ---- Control layout (game/controls) ----
// Every layout key is a float, flags included, and a flag counts as set only when it reads
// exactly 1.0 (layoutFlagSet). k is a control index 0 to 9 (docs/controls.md) written as one
// digit; a flag's name is its prefix and the digit twice ("ButtonX33"). Nothing deletes these.
inline constexpr FloatKey Choice{"Choice", 0.0f};  // layout in force: 0 custom, 2 factory
inline constexpr float ChoiceCustom = 0.0f;
inline constexpr float ChoiceFactory = 2.0f;
inline constexpr FloatKey Reset{"Reset", 0.0f};    // 1 once the editor captured the factory positions
DynFloatKey buttonX(int k);      // "ButtonX3", "ButtonY3", "ButtonZ3": saved position of control k
DynFloatKey buttonY(int k);      //   (screen pixels), written every frame of a drag
DynFloatKey buttonZ(int k);
DynFloatKey buttonFlag(int k);   // "ButtonX33": 1 once that position is saved
DynFloatKey buttonRX(int k);     // "ButtonRX3", "ButtonRY3", "ButtonRZ3": factory position of
DynFloatKey buttonRY(int k);     //   control k, captured once at the editor's first start
DynFloatKey buttonRZ(int k);
DynFloatKey scale(int k);        // "s3": scale factor of control k
DynFloatKey scaleFlag(int k);    // "s33": 1 once saved
DynFloatKey alpha(int k);        // "t3": opacity of control k's image
DynFloatKey alphaFlag(int k);    // "t33": 1 once saved
inline constexpr float LayoutFlagOn = 1.0f;

// ---- Reading and writing ----
// A missing store (a scene run without one) reads as absent and takes no writes.

template <class N>
int get(const bp::Store& s, const Key<int, N>& k) {
  return s.getInt(k.name, k.absent);
}
template <class N>
float get(const bp::Store& s, const Key<float, N>& k) {
  return s.getFloat(k.name, k.absent);
}
template <class T, class N>
T get(const bp::Store* s, const Key<T, N>& k) {
  return s ? get(*s, k) : k.absent;
}

template <class N>
void set(bp::Store& s, const Key<int, N>& k, std::type_identity_t<int> value) {
  s.setInt(k.name, value);
}
template <class N>
void set(bp::Store& s, const Key<float, N>& k, std::type_identity_t<float> value) {
  s.setFloat(k.name, value);
}
template <class T, class N>
void set(bp::Store* s, const Key<T, N>& k, std::type_identity_t<T> value) {
  if (s) set(*s, k, value);
}

// Adds `delta` (negative to subtract), saturating at the int range; returns the stored value.
template <class N>
int add(bp::Store& s, const Key<int, N>& k, int delta) {
  const int value = saturatingAdd(get(s, k), delta);
  set(s, k, value);
  return value;
}
template <class N>
int add(bp::Store* s, const Key<int, N>& k, int delta) {
  return s ? add(*s, k, delta) : k.absent;
}

// A control-layout flag: set only at exactly 1.0 (a 0.999 is not set).
template <class N>
bool layoutFlagSet(const bp::Store* s, const Key<float, N>& k) {
  return get(s, k) == LayoutFlagOn;
}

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

#pragma once
// The desktop keyboard's bindings: which keys drive each action (up to three per action, the
// first the one a player thinks of). The defaults are the keys the game always had; the player
// remaps them on the pause panel (KeyBindingsPanel) and the map lives in the saved state, one
// key per action ("KeyBindings0" ...), read when a gameplay scene starts.
//
// Every key drives at most one action and every action keeps at least one key: binding a key
// that another action uses swaps the two. Escape is the device's back key and is never bound.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace bp {
class Store;
}

// The stored numbers are these: add new actions just before Count.
enum class KeyAction : uint8_t { Throttle, Brake, SteerLeft, SteerRight, Reverse, Handbrake, Camera, Guide, Pause, Count };
inline constexpr int kKeyActions = static_cast<int>(KeyAction::Count);

// "Throttle", "SteerLeft": object names and log lines.
std::string_view actionName(KeyAction a);
// "THROTTLE", "STEER LEFT": what the pause panel shows.
std::string_view actionLabel(KeyAction a);
// "UP", "W", "SPACE", "BKSP"; "" for Key::None.
std::string keyLabel(bp::Key k);

class KeyMap {
 public:
  static constexpr int kSlots = 3;
  using Slots = std::array<bp::Key, kSlots>;  // Key::None for an empty slot

  // Up/W throttle, Space/Down/S brake, Left/A and Right/D steer, R reverse, Shift handbrake,
  // C camera, G guide arrow, P pause.
  static const KeyMap& defaults();

  const Slots& keys(KeyAction a) const { return slots_[index(a)]; }
  // Any of the action's keys is held / went down this frame.
  bool held(const bp::Input& in, KeyAction a) const {
    const Slots& s = keys(a);
    return in.key(s[0]) || in.key(s[1]) || in.key(s[2]);
  }
  bool pressed(const bp::Input& in, KeyAction a) const {
    const Slots& s = keys(a);
    return in.keyDown(s[0]) || in.keyDown(s[1]) || in.keyDown(s[2]);
  }
  // The action `k` drives, or KeyAction::Count.
  KeyAction actionOf(bp::Key k) const;
  // Keys no action may take: none, and the back key.
  static bool reserved(bp::Key k) { return k == bp::Key::None || k == bp::Key::Escape; }

  enum class Change {
    Bound,     // slot `slot` of `a` now holds the key (another action may have got the old one)
    Same,      // it held that key already
    Reserved,  // the key cannot be bound
    LastKey,   // the key is another action's only key and this slot had none to give back
  };
  // Puts `k` into slot `slot` of action `a`. If another slot holds `k`, that slot gets the key
  // this one held, so no key is lost and none is bound twice.
  Change bind(KeyAction a, int slot, bp::Key k);

  // Reads the map. A value that is damaged, of an unknown format, or that would bind a key twice
  // or leave an action without a key gives the defaults, and `problem` (when given) says what was
  // wrong; absent actions take their default keys (those still free).
  static KeyMap load(const bp::Store* store, std::string* problem = nullptr);
  // Writes every action's keys.
  void save(bp::Store* store) const;

  // The stored number of one action's keys, and back (false: not a value this map writes).
  static int encode(KeyAction a, const Slots& keys);
  static bool decode(KeyAction a, int value, Slots& keys);

  bool operator==(const KeyMap&) const = default;

 private:
  static size_t index(KeyAction a) { return static_cast<size_t>(a); }
  // What is wrong with the map ("" when nothing).
  std::string fault() const;
  std::array<Slots, kKeyActions> slots_{};
};

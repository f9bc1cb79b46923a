/*
 * Turns key bindings into stored numbers and back, and keeps two rules as they change: a key
 * drives at most one action, and an action has at least one key. bind() keeps both by swapping,
 * given a map that already obeys them. load() decodes what is stored, fills missing actions from
 * defaults() and lets fault() judge the whole map, so one bad value gives up all the stored
 * bindings. save() packs each action with encode(), whose check decode() computes again.
 */
#include "game/controls/key_map.h"

#include <algorithm>
#include <cctype>

#include "engine/store/store.h"
#include "game/state/saved_keys.h"

using bp::Key;

namespace {

struct ActionText {
  std::string_view name, label;
};
// Indexed by the action's number, so the rows must follow the enum's order. The assert below
// catches a missing row, but not two rows swapped.
constexpr ActionText kActions[] = {
    {"Throttle", "THROTTLE"}, {"Brake", "BRAKE"},       {"SteerLeft", "LEFT"},
    {"SteerRight", "RIGHT"},  {"Reverse", "REVERSE"},   {"Handbrake", "HANDBRAKE"},
    {"Camera", "CAMERA"},     {"Guide", "GUIDE"}, {"Pause", "PAUSE"}};
static_assert(std::size(kActions) == kKeyActions);

// A stored value: the three slots' key numbers in bits 0-23 and a check in bits 24-30, never 0
// (which reads as absent) and never negative. The check ties the value to its action and to this
// format, so a stray number or another action's value is not taken for a binding.
constexpr int kKeyBits = 8;
constexpr unsigned kCheckSalt = 0x2B;

// The weights differ so that the same keys in other slots normally give another check. Key numbers
// 10, 20 and 0 under Throttle (action 0) sum to 43 + 50 + 140 = 233; 233 % 127 + 1 = 107, and
// encode() stores 107 << 24 | 20 << 8 | 10 = 1795167242.
unsigned check(KeyAction a, const KeyMap::Slots& k) {
  unsigned sum = kCheckSalt + 3u * static_cast<unsigned>(a);
  constexpr unsigned kWeights[KeyMap::kSlots] = {5, 7, 11};
  for (int i = 0; i < KeyMap::kSlots; ++i) sum += kWeights[i] * static_cast<unsigned>(k[i]);
  return sum % 127u + 1u;
}

}  // namespace

std::string_view actionName(KeyAction a) {
  const auto i = static_cast<size_t>(a);
  return i < std::size(kActions) ? kActions[i].name : "None";
}

std::string_view actionLabel(KeyAction a) {
  const auto i = static_cast<size_t>(a);
  return i < std::size(kActions) ? kActions[i].label : "";
}

std::string keyLabel(Key k) {
  if (k == Key::None) return "";
  switch (k) {
    case Key::Up: return "\u2191";
    case Key::Down: return "\u2193";
    case Key::Left: return "\u2190";
    case Key::Right: return "\u2192";
    case Key::Backspace: return "BKSP";
    case Key::Escape: return "ESC";
    default: break;
  }
  std::string s(bp::keyName(k));
  // The lambda takes unsigned char because toupper is undefined for a negative char value.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

const KeyMap& KeyMap::defaults() {
  static const KeyMap m = [] {
    KeyMap d;
    auto set = [&d](KeyAction a, Slots s) { d.slots_[index(a)] = s; };
    set(KeyAction::Throttle, {Key::Up, Key::W, Key::None});
    set(KeyAction::Brake, {Key::Space, Key::Down, Key::S});
    set(KeyAction::SteerLeft, {Key::Left, Key::A, Key::None});
    set(KeyAction::SteerRight, {Key::Right, Key::D, Key::None});
    set(KeyAction::Reverse, {Key::R, Key::None, Key::None});
    set(KeyAction::Handbrake, {Key::LeftShift, Key::None, Key::None});
    set(KeyAction::Camera, {Key::C, Key::None, Key::None});
    set(KeyAction::Guide, {Key::G, Key::None, Key::None});
    set(KeyAction::Pause, {Key::P, Key::None, Key::None});
    return d;
  }();
  return m;
}

KeyAction KeyMap::actionOf(Key k) const {
  // Empty slots hold None, so without this test None would report the first action with an empty
  // slot.
  if (k == Key::None) return KeyAction::Count;
  for (int a = 0; a < kKeyActions; ++a)
    for (Key s : slots_[static_cast<size_t>(a)])
      if (s == k) return static_cast<KeyAction>(a);
  return KeyAction::Count;
}

// With the default keys, binding W to Brake's slot 0 gives Brake W, Down, S and hands Space to
// Throttle's slot 1. The owner may be `a` itself: Up put into Throttle's slot 2 leaves its slot 0
// empty.
KeyMap::Change KeyMap::bind(KeyAction a, int slot, Key k) {
  if (reserved(k)) return Change::Reserved;
  if (slot < 0 || slot >= kSlots || a >= KeyAction::Count) return Change::Same;
  Key& target = slots_[index(a)][static_cast<size_t>(slot)];
  if (target == k) return Change::Same;
  const KeyAction owner = actionOf(k);
  if (owner == KeyAction::Count) {
    target = k;
    return Change::Bound;
  }
  Slots& from = slots_[index(owner)];
  const auto keysOfOwner = std::count_if(from.begin(), from.end(), [](Key s) { return s != Key::None; });
  // An empty target gives the owner nothing back, so its only key cannot be taken: R into
  // Throttle's empty slot 2 is refused, while R into slot 0 gives Reverse the Up key.
  if (owner != a && target == Key::None && keysOfOwner == 1) return Change::LastKey;
  *std::find(from.begin(), from.end(), k) = target;
  // Comes after the swap because `target` refers to the slot itself: written earlier, the old key
  // would be lost before the owner received it.
  target = k;
  return Change::Bound;
}

int KeyMap::encode(KeyAction a, const Slots& k) {
  unsigned v = check(a, k) << (kKeyBits * kSlots);
  for (int i = 0; i < kSlots; ++i) v |= static_cast<unsigned>(k[i]) << (kKeyBits * i);
  return static_cast<int>(v);
}

// Fills `out` only on success. It vouches for one action's value alone; reserved keys and keys
// bound twice are left to fault().
bool KeyMap::decode(KeyAction a, int value, Slots& out) {
  if (value <= 0) return false;
  const auto v = static_cast<unsigned>(value);
  Slots k{};
  for (int i = 0; i < kSlots; ++i) {
    const unsigned code = (v >> (kKeyBits * i)) & 0xFFu;
    // Must precede the cast, as fault() indexes an array of Key::Count entries by key number.
    if (code >= static_cast<unsigned>(Key::Count)) return false;
    k[i] = static_cast<Key>(code);
  }
  if ((v >> (kKeyBits * kSlots)) != check(a, k)) return false;
  out = k;
  return true;
}

// Reports the first broken rule in action order. One `used` table serves all actions, so a repeat
// within a single action counts as bound twice too.
std::string KeyMap::fault() const {
  std::array<bool, static_cast<size_t>(Key::Count)> used{};
  for (int a = 0; a < kKeyActions; ++a) {
    const Slots& s = slots_[static_cast<size_t>(a)];
    const std::string name(actionName(static_cast<KeyAction>(a)));
    if (std::all_of(s.begin(), s.end(), [](Key k) { return k == Key::None; })) return name + " has no key";
    for (Key k : s) {
      if (k == Key::None) continue;
      if (reserved(k)) return name + " holds the reserved key " + std::string(bp::keyName(k));
      if (used[static_cast<size_t>(k)]) return std::string(bp::keyName(k)) + " is bound twice";
      used[static_cast<size_t>(k)] = true;
    }
  }
  return "";
}

KeyMap KeyMap::load(const bp::Store* store, std::string* problem) {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return defaults();
  };
  KeyMap m;
  std::array<bool, kKeyActions> absent{};
  for (int a = 0; a < kKeyActions; ++a) {
    const auto action = static_cast<KeyAction>(a);
    const keys::DynIntKey key = keys::keyBindings(a);
    const int value = keys::get(store, key);
    absent[static_cast<size_t>(a)] = value == key.absent;
    if (!absent[static_cast<size_t>(a)] && !decode(action, value, m.slots_[static_cast<size_t>(a)]))
      return fail(key.name + " holds " + std::to_string(value) + ", not a binding");
  }
  // An action the store does not know yet gets those of its default keys nobody took.
  for (int a = 0; a < kKeyActions; ++a) {
    // Runs after all stored values are read, so that stored keys win over defaults. If Throttle
    // was saved with Space and Brake is absent, Brake gets None, Down, S.
    if (!absent[static_cast<size_t>(a)]) continue;
    Slots& s = m.slots_[static_cast<size_t>(a)];
    s = defaults().slots_[static_cast<size_t>(a)];
    for (Key& k : s)
      for (int b = 0; b < kKeyActions && k != Key::None; ++b) {
        const Slots& other = m.slots_[static_cast<size_t>(b)];
        if (b != a && !absent[static_cast<size_t>(b)] && std::find(other.begin(), other.end(), k) != other.end())
          k = Key::None;
      }
  }
  // Catches what single values cannot show, such as two actions storing the same key, or an absent
  // action whose default keys were all taken.
  if (std::string f = m.fault(); !f.empty()) return fail(f);
  if (problem) problem->clear();
  return m;
}

// Writes all actions, not just an edited one, since a swap in bind() can change two.
void KeyMap::save(bp::Store* store) const {
  for (int a = 0; a < kKeyActions; ++a)
    keys::set(store, keys::keyBindings(a), encode(static_cast<KeyAction>(a), slots_[static_cast<size_t>(a)]));
}

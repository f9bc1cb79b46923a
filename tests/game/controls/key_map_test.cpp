// The keyboard's bindings: the defaults are the keys the game always had, a bound key that
// another action uses swaps with it (no action loses its last key, Escape is never taken), and
// the stored map survives a save and load while anything damaged gives the defaults.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/controls/key_map.h"

using bp::Key;
using Slots = KeyMap::Slots;

namespace {

// Marks an empty slot. The tables below write out all three slots of an action, empty ones
// included, because Slots compares by position: the same keys in another order are a different
// result.
constexpr Key kNone = Key::None;

// Checks the defaults in both directions: from an action to its slots with keys(), and from a key
// back to its action with actionOf(). The second lookup would expose a default key listed under
// two actions, since actionOf() can name only one of them.
TEST(KeyMap, DefaultsAreTheKeysTheGameAlwaysHad) {
  struct Case {
    KeyAction action;
    Slots keys;
  };
  const Case cases[] = {
      {KeyAction::Throttle, {Key::Up, Key::W, kNone}},     {KeyAction::Brake, {Key::Space, Key::Down, Key::S}},
      {KeyAction::SteerLeft, {Key::Left, Key::A, kNone}},  {KeyAction::SteerRight, {Key::Right, Key::D, kNone}},
      {KeyAction::Reverse, {Key::R, kNone, kNone}},        {KeyAction::Handbrake, {Key::LeftShift, kNone, kNone}},
      {KeyAction::Camera, {Key::C, kNone, kNone}},         {KeyAction::Guide, {Key::G, kNone, kNone}},
      {KeyAction::Pause, {Key::P, kNone, kNone}},
  };
  // Makes a new action fail here until it gets a row. Without this the loop would pass over an
  // action that nobody listed.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kKeyActions));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(actionName(c.action)));
    EXPECT_EQ(KeyMap::defaults().keys(c.action), c.keys);
    for (Key k : c.keys) {
      // Empty slots are skipped because kNone stands in several actions at once and so has no
      // single owner to look up.
      if (k != kNone) {
        EXPECT_EQ(KeyMap::defaults().actionOf(k), c.action);
      }
    }
  }
  EXPECT_EQ(KeyMap::defaults().actionOf(Key::E), KeyAction::Count) << "E stays the driving log's key";
  // KeyAction::Count is the answer for a key that drives nothing. Escape has to be unbound here
  // because bind() refuses it as Reserved, so a default on it could never be put back by the
  // player.
  EXPECT_EQ(KeyMap::defaults().actionOf(Key::Escape), KeyAction::Count);
}

// Runs one bind() per row on a fresh default map, then compares the returned Change, the slots of
// the two actions involved, and the rules that hold for the whole map. Refused rows list the
// default slots, which shows that a refusal leaves both actions untouched.
TEST(KeyMap, BindingSwapsWithTheActionThatHadTheKey) {
  struct Case {
    const char* name;
    KeyAction action;
    // Counts from 0, so slot 2 of throttle is its empty third slot.
    int slot;
    Key key;
    KeyMap::Change change;
    // What the two actions hold afterwards (the second is the action that had the key).
    Slots actionKeys;
    // In a swap this action receives the key that the slot held before: binding D to throttle slot
    // 0 sends Up to steer right, in the place where D was. In rows without a second party it is a
    // bystander that must stay as it was, and in the row about the action's own key it is the same
    // action again.
    KeyAction other;
    Slots otherKeys;
  };
  const Case cases[] = {
      {"a free key replaces the slot's key", KeyAction::Throttle, 0, Key::T, KeyMap::Change::Bound,
       {Key::T, Key::W, kNone}, KeyAction::Brake, {Key::Space, Key::Down, Key::S}},
      {"another action's key swaps", KeyAction::Throttle, 0, Key::D, KeyMap::Change::Bound,
       {Key::D, Key::W, kNone}, KeyAction::SteerRight, {Key::Right, Key::Up, kNone}},
      {"into an empty slot, from an action with keys to spare", KeyAction::Reverse, 1, Key::S,
       KeyMap::Change::Bound, {Key::R, Key::S, kNone}, KeyAction::Brake, {Key::Space, Key::Down, kNone}},
      {"the action's own other key changes places", KeyAction::Brake, 0, Key::S, KeyMap::Change::Bound,
       {Key::S, Key::Down, Key::Space}, KeyAction::Brake, {Key::S, Key::Down, Key::Space}},
      {"never another action's only key into an empty slot", KeyAction::Throttle, 2, Key::R,
       KeyMap::Change::LastKey, {Key::Up, Key::W, kNone}, KeyAction::Reverse, {Key::R, kNone, kNone}},
      {"an only key swaps when the slot has one to give", KeyAction::Throttle, 1, Key::R, KeyMap::Change::Bound,
       {Key::Up, Key::R, kNone}, KeyAction::Reverse, {Key::W, kNone, kNone}},
      {"the back key is reserved", KeyAction::Throttle, 0, Key::Escape, KeyMap::Change::Reserved,
       {Key::Up, Key::W, kNone}, KeyAction::Brake, {Key::Space, Key::Down, Key::S}},
      {"the same key changes nothing", KeyAction::Throttle, 1, Key::W, KeyMap::Change::Same,
       {Key::Up, Key::W, kNone}, KeyAction::Brake, {Key::Space, Key::Down, Key::S}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so that the rows do not depend on their order and each expectation
    // can be read against the defaults.
    KeyMap m = KeyMap::defaults();
    EXPECT_EQ(m.bind(c.action, c.slot, c.key), c.change);
    EXPECT_EQ(m.keys(c.action), c.actionKeys);
    EXPECT_EQ(m.keys(c.other), c.otherKeys);
    // Whatever happened, every action still has a key and no key drives two actions.
    int bound = 0;
    for (int a = 0; a < kKeyActions; ++a) {
      const Slots& s = m.keys(static_cast<KeyAction>(a));
      // A row names at most two actions, so this loop looks at the others too, where a wrong swap
      // could empty an action without the checks above noticing.
      EXPECT_TRUE(s[0] != kNone || s[1] != kNone || s[2] != kNone) << actionName(static_cast<KeyAction>(a));
      for (Key k : s) {
        if (k == kNone) continue;
        ++bound;
        // If two actions held the same key, actionOf() could agree with just one of them, and the
        // other pass of the loop would fail.
        EXPECT_EQ(m.actionOf(k), static_cast<KeyAction>(a));
      }
    }
    // The defaults hold 2+3+2+2+1+1+1+1+1 = 14 keys. A swap moves keys about, a refusal changes
    // nothing, and a free key put in a filled slot replaces one for one. A new row that puts a
    // free key into an empty slot would give 15 and needs its own count.
    EXPECT_EQ(bound, 14) << "no key was lost or added";
  }
}

class KeyMapStore : public ::testing::Test {
 protected:
  // Declared before the store, which is created with it: members are built in this order and
  // destroyed in reverse, so the log is there for the store's whole life.
  bp::Log log;
  std::unique_ptr<bp::Store> store = bp::Store::inMemory(log);
};

TEST_F(KeyMapStore, AFreshStoreGivesTheDefaultsAndASavedMapComesBack) {
  // Starts with some text so that the check after load() proves that a load without trouble clears
  // the string, and does not merely leave it alone.
  std::string problem = "unset";
  EXPECT_EQ(KeyMap::load(store.get(), &problem), KeyMap::defaults());
  EXPECT_EQ(problem, "");
  EXPECT_EQ(KeyMap::load(nullptr), KeyMap::defaults()) << "no store: the defaults";

  KeyMap m = KeyMap::defaults();
  ASSERT_EQ(m.bind(KeyAction::Throttle, 0, Key::T), KeyMap::Change::Bound);
  // Pause has a single key, P, and takes Down from brake slot 1. Brake therefore gets P in slot 1
  // and ends as Space, P, S, which is what the last check of this test reads back from the store.
  ASSERT_EQ(m.bind(KeyAction::Pause, 0, Key::Down), KeyMap::Change::Bound);  // swaps with brake
  m.save(store.get());
  // Each action has its own entry, named by its number in KeyAction. The numbers are thus part of
  // the stored format: reordering the actions would pair saved entries with the wrong action.
  for (int a = 0; a < kKeyActions; ++a) EXPECT_TRUE(store->hasKey("KeyBindings" + std::to_string(a))) << a;
  EXPECT_EQ(KeyMap::load(store.get(), &problem), m);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(KeyMap::load(store.get()).keys(KeyAction::Brake), (Slots{Key::Space, Key::P, Key::S}));
}

// Saves a good map, spoils one entry and loads it. One bad entry is enough to drop the whole map,
// the eight good ones with it, and the problem text has to point at the cause.
TEST_F(KeyMapStore, DamagedValuesGiveTheDefaultsAndSayWhy) {
  KeyMap m = KeyMap::defaults();
  // The saved map must differ from the defaults, or a load that overlooked the damage would pass
  // as well. T on throttle also sets up the row that gives T to the camera, making it a key bound
  // twice.
  ASSERT_EQ(m.bind(KeyAction::Throttle, 0, Key::T), KeyMap::Change::Bound);
  struct Case {
    const char* name;
    void (*damage)(bp::Store&);
    // A part of the problem text, searched for and not compared whole. Rows that give just the
    // entry's name leave the rest of the wording free.
    const char* says;
  };
  // The first rows store numbers that are not a valid entry for that action, among them a valid
  // entry copied from another action. The last three go through KeyMap::encode, so each entry is
  // well formed and the fault shows up in what it binds.
  const Case cases[] = {
      {"a stray number", [](bp::Store& s) { s.setInt("KeyBindings0", 12345); }, "KeyBindings0 holds 12345"},
      {"a negative number", [](bp::Store& s) { s.setInt("KeyBindings3", -7); }, "KeyBindings3 holds -7"},
      {"one bit flipped", [](bp::Store& s) { s.setInt("KeyBindings0", s.getInt("KeyBindings0") ^ 0x4); }, "KeyBindings0"},
      {"another action's value",
       [](bp::Store& s) { s.setInt("KeyBindings2", s.getInt("KeyBindings1")); }, "KeyBindings2"},
      {"a key number past the last key",
       [](bp::Store& s) { s.setInt("KeyBindings4", KeyMap::encode(KeyAction::Reverse, {Key::R, kNone, kNone}) | 0xFF00); },
       "KeyBindings4"},
      {"a key bound twice",
       [](bp::Store& s) { s.setInt("KeyBindings6", KeyMap::encode(KeyAction::Camera, {Key::T, kNone, kNone})); },
       "t is bound twice"},
      {"the back key",
       [](bp::Store& s) { s.setInt("KeyBindings8", KeyMap::encode(KeyAction::Pause, {Key::Escape, kNone, kNone})); },
       "reserved key escape"},
      {"an action without keys",
       [](bp::Store& s) { s.setInt("KeyBindings5", KeyMap::encode(KeyAction::Handbrake, {kNone, kNone, kNone})); },
       "Handbrake has no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share the fixture's store, so what the previous row left is cleared before the good
    // map is written again.
    store->deleteAll();
    m.save(store.get());
    c.damage(*store);
    std::string problem;
    EXPECT_EQ(KeyMap::load(store.get(), &problem), KeyMap::defaults());
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

TEST_F(KeyMapStore, AbsentActionsTakeTheirFreeDefaultsAndUnknownOnesAreIgnored) {
  // A store written before the camera action existed, whose player gave C to throttle.
  store->setInt("KeyBindings0", KeyMap::encode(KeyAction::Throttle, {Key::Up, Key::W, Key::C}));
  store->setInt("KeyBindings9", 99);         // an action this game does not know
  store->setFloat("KeyBindings7", 1.5f);     // the wrong type reads as absent
  std::string problem;
  // Just throttle has a usable entry here. The other actions are filled from their defaults, minus
  // the keys that a stored entry already holds, and this is how the camera loses C.
  KeyMap loaded = KeyMap::load(store.get(), &problem);
  // The camera's only default key is taken, so that action has none: the whole map falls back.
  EXPECT_EQ(problem, "Camera has no key");
  EXPECT_EQ(loaded, KeyMap::defaults());

  // The same store with S in place of C. Brake can spare S because Space and Down remain, so this
  // time the map is accepted and the camera gets its default back.
  store->setInt("KeyBindings0", KeyMap::encode(KeyAction::Throttle, {Key::Up, Key::W, Key::S}));
  loaded = KeyMap::load(store.get(), &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(loaded.keys(KeyAction::Throttle), (Slots{Key::Up, Key::W, Key::S}));
  EXPECT_EQ(loaded.keys(KeyAction::Brake), (Slots{Key::Space, Key::Down, kNone})) << "S stays with throttle";
  // Entry 7, which holds a float, belongs to the guide. Read as absent, it gives the default G and
  // reports no problem.
  EXPECT_EQ(loaded.keys(KeyAction::Guide), (Slots{Key::G, kNone, kNone}));
}

// Separates the texts: keyLabel() and actionLabel() give the short form for the panel, while
// actionName() gives the action's identifier, as used in this file's failure messages.
TEST(KeyMap, LabelsForThePanel) {
  EXPECT_EQ(keyLabel(Key::Up), "\u2191");  // the arrow keys show as arrows
  EXPECT_EQ(keyLabel(Key::Left), "\u2190");
  EXPECT_EQ(keyLabel(Key::T), "T");
  EXPECT_EQ(keyLabel(Key::Num7), "7");
  EXPECT_EQ(keyLabel(Key::LeftShift), "SHIFT");
  EXPECT_EQ(keyLabel(Key::Backspace), "BKSP");
  EXPECT_EQ(keyLabel(kNone), "");
  EXPECT_EQ(actionLabel(KeyAction::SteerLeft), "LEFT");
  EXPECT_EQ(actionName(KeyAction::SteerLeft), "SteerLeft");
}

}  // namespace

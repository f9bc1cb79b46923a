// The keys an editing session writes, step by step on the real editor: exactly the layout keys,
// all floats, flags only ever 1.0, "Choice" only 0 or 2, and nothing ever deleted.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "tests/game/controls/layout_fixture.h"

using namespace layout_test;

namespace {

// Returns a sorted set, which the set_difference calls below need as input.
std::set<std::string> keysOf(const bp::Store& s) {
  std::set<std::string> keys;
  const nlohmann::json all = s.toJson();
  for (auto it = all.begin(); it != all.end(); ++it) keys.insert(it.key());
  return keys;
}

// Builds one control's keys from their prefixes. For control 8, "s" gives "s8", or "s88" when flag
// is set.
std::set<std::string> perControl(std::initializer_list<const char*> prefixes, int k, bool flag = false) {
  std::set<std::string> out;
  for (const char* p : prefixes) out.insert(p + (flag ? twice(k) : digit(k)));
  return out;
}

std::set<std::string> join(std::initializer_list<std::set<std::string>> sets) {
  std::set<std::string> out;
  for (const auto& s : sets) out.insert(s.begin(), s.end());
  return out;
}

// Runs the steps in order on one engine and compares the store's keys before and after each. The
// steps build on each other: dragging the pause button adds no slider keys because its sliders had
// already saved in the second step. Moving or removing a step changes what later ones add.
TEST(LayoutKeys, AnEditingSessionWritesExactlyTheLayoutKeys) {
  std::set<std::string> captured;
  // Three coordinates for ten controls make 30 keys, and "Reset" is the 31st.
  for (int k = 0; k < 10; ++k) captured.merge(perControl({"ButtonRX", "ButtonRY", "ButtonRZ"}, k));
  captured.insert("Reset");
  auto sliders = [](int k) { return join({perControl({"s", "t"}, k), perControl({"s", "t"}, k, true)}); };
  // A position has three values but one flag, on X: control 1 gives ButtonX1, ButtonY1, ButtonZ1
  // and ButtonX11.
  auto position = [](int k) { return join({perControl({"ButtonX", "ButtonY", "ButtonZ"}, k), perControl({"ButtonX"}, k, true)}); };

  struct Step {
    const char* what;
    std::function<void(bp::Engine&)> act;
    std::set<std::string> added;  // keys that did not exist before the step
    float choice;                 // -1: "Choice" absent
  } steps[] = {
      {"the first opening captures the factory positions", [](bp::Engine& e) { open(e, "LayoutEditor"); }, captured, -1},
      {"a second later the sliders of control 8 show and save", [](bp::Engine& e) { bp::test::step(e, 62, kDt); },
       sliders(8), -1},
      {"pressing the brake selects it", [](bp::Engine& e) {
         Pointer(e).tap(e, 1);
         // One more frame after the tap, for the sliders that have just come up to save.
         bp::test::step(e, 1, kDt);
       },
       join({{"Choice"}, sliders(1)}), 0},
      {"dragging the brake records its position", [](bp::Engine& e) { drag(e, 1, {-200, 150}); }, position(1), 0},
      {"dragging the pause button (after selecting it) records its position",
       [](bp::Engine& e) { drag(e, 8, {-300, -100}); }, position(8), 0},
      {"the reset changes only the choice",
       [](bp::Engine& e) {
         e.scene().findByPath("Panel/Card/Reset")->getComponent<bp::Button>()->click();
         bp::test::step(e, 3, kDt);
       },
       {}, 2},
      {"opening again under the factory layout writes nothing",
       [](bp::Engine& e) {
         open(e, "LayoutEditor");
         // Long enough for the sliders of control 8 to show by themselves after a second, which is
         // when a write would happen.
         bp::test::step(e, 70, kDt);
       },
       {}, 2},
      {"pressing the wheel brings the custom layout back",
       [](bp::Engine& e) {
         Pointer(e).tap(e, 4);
         bp::test::step(e, 1, kDt);
       },
       sliders(4), 0},
  };

  // regex_match needs the whole key to fit, so "ButtonX1" is a value and "ButtonX11" is not. The
  // second pattern takes doubled digits alone, so a key such as "s12" fits neither.
  const std::regex value(R"((ButtonX|ButtonY|ButtonZ|ButtonRX|ButtonRY|ButtonRZ|s|t)[0-9])");
  const std::regex flag(R"((ButtonX|s|t)(00|11|22|33|44|55|66|77|88|99))");
  // A store holding nothing but what the editor writes.
  auto e = makeEngine({.controlsChosen = false});
  std::set<std::string> before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*e);
    const std::set<std::string> now = keysOf(store(*e));
    std::set<std::string> added, removed;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::inserter(removed, removed.end()));
    EXPECT_EQ(added, s.added);
    // The message is built only when the check fails, so begin() is not read on an empty set.
    EXPECT_TRUE(removed.empty()) << *removed.begin();
    // Goes through all the keys after each step and not just the new ones, so a later step that
    // spoils an older flag is noticed.
    for (const std::string& k : now) {
      const bool known = std::regex_match(k, value) || std::regex_match(k, flag) || k == "Choice" || k == "Reset";
      EXPECT_TRUE(known) << k;
      // Written with the float operations: the integer side does not hold it.
      EXPECT_EQ(store(*e).getInt(k, -12345), -12345) << k;
      if (std::regex_match(k, flag) || k == "Reset") {
        EXPECT_EQ(store(*e).getFloat(k), 1.0f) << k;
      }
    }
    if (s.choice < 0) {
      EXPECT_FALSE(store(*e).hasKey("Choice"));
    } else {
      EXPECT_EQ(store(*e).getFloat("Choice", -1), s.choice);
    }
    // The next step is measured against the store as this one left it.
    before = now;
  }
}

}  // namespace

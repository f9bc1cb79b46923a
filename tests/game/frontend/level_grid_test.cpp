// The level grids and the per-vehicle-type list: which buttons open, the mode flags, the two
// seconds before a level, best-time labels and the night toggle's 0.3 s delay.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_select.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/mode_selection.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// A grid of `n` buttons "B0".. with lock icons "Lock0".. and a loading overlay, under `type`.
std::string gridScene(const std::string& type, int n) {
  nlohmann::json buttons = nlohmann::json::array(), locks = nlohmann::json::array(), objects = nlohmann::json::array();
  // Button i and lock i are listed in the same order, so entry i of TotalLevels pairs with entry i
  // of LockImages.
  for (int i = 0; i < n; ++i) {
    objects.push_back({{"name", "B" + std::to_string(i)}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}}}}});
    objects.push_back({{"name", "Lock" + std::to_string(i)}});
    buttons.push_back("B" + std::to_string(i));
    locks.push_back("Lock" + std::to_string(i));
  }
  objects.push_back({{"name", "Loading"}, {"active", false}});
  // The grid has to go in last: the test with fewer locks than buttons finds it as the last object
  // when it edits the lock list.
  objects.push_back({{"name", "Grid"}, {"components", {{{"type", type}, {"TotalLevels", buttons}, {"LockImages", locks},
                                                        {"LoadingPanel", "Loading"}}}}});
  return nlohmann::json{{"objects", objects}}.dump();
}

int openButtons(Engine& e, int n) {
  int open = 0;
  for (int i = 0; i < n; ++i) {
    const bool interactable = e.scene().findByPath("B" + std::to_string(i))->getComponent<Button>()->isInteractable();
    const bool unlocked = !e.scene().findByPath("Lock" + std::to_string(i))->activeSelf();
    EXPECT_EQ(interactable, unlocked) << "button " << i << " and its lock disagree";
    // Open buttons are always the first ones.
    if (interactable) {
      // The count so far has to equal the index. With B0 closed and B1 open, 0 is compared with 1
      // and the test fails.
      EXPECT_EQ(open++, i) << "button " << i << " opened out of order";
    }
  }
  return open;
}

struct GridCase {
  const char* type;
  const char* key;
  int stored;   // progress before the grid starts (absent when 0)
  int buttons;  // buttons in the scene
  int open;     // buttons expected open
  int after;    // progress after the grid started
};

// The expected count is the smallest of the stored progress, the buttons in the scene and the
// grid's own cap, with negative progress counting as none. The rows pin the cap at 21 for
// LevelSelection, where progress 30 over 30 buttons opens 21, and at 31 for LevelCity, where
// INT_MAX over 40 buttons opens 31. For ModeSelection they show only that 30 can open.
TEST(LevelGrid, OpensButtonsByProgressUpToItsCap) {
  const GridCase cases[] = {
      // A fresh store: the progress is written as 1 and only the first button opens.
      {"LevelSelection", "Level", 0, 20, 1, 1},
      {"LevelCity", "Levelcity", 0, 30, 1, 1},
      {"ModeSelection", "Level", 0, 20, 1, 1},
      {"LevelSelection", "Level", 5, 20, 5, 5},
      {"LevelCity", "Levelcity", 5, 30, 5, 5},
      // At 30 the parking grid opens only 21 (of 30 buttons); the other two open 30.
      {"LevelSelection", "Level", 30, 30, 21, 30},
      {"LevelCity", "Levelcity", 30, 30, 30, 30},
      {"ModeSelection", "Level", 30, 30, 30, 30},
      // Progress beyond the grid opens the whole grid and nothing past it.
      {"LevelSelection", "Level", INT_MAX, 20, 20, INT_MAX},
      {"LevelCity", "Levelcity", INT_MAX, 40, 31, INT_MAX},
      {"LevelCity", "Levelcity", 1000, 30, 30, 1000},
      // A damaged negative progress opens nothing and is left alone.
      {"LevelSelection", "Level", -4, 20, 0, -4},
      {"LevelCity", "Levelcity", INT_MIN, 30, 0, INT_MIN},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.key + "=" + std::to_string(c.stored));
    auto e = makeEngine();
    // Writing a 0 would create the key; skipping it leaves the store as a new player's, where the
    // grid itself writes 1.
    if (c.stored != 0) storeOf(*e).setInt(c.key, c.stored);
    loadScene(*e, gridScene(c.type, c.buttons));
    step(*e);
    EXPECT_EQ(openButtons(*e, c.buttons), c.open);
    EXPECT_EQ(storeOf(*e).getInt(c.key), c.after);
  }
}

TEST(LevelGrid, AGridWithFewerLocksThanButtonsStopsAtTheLastLock) {
  auto e = makeEngine();
  // Progress 10 covers all eight buttons, but only three locks are listed, so B2 is the last to
  // open and B3 stays closed. Lock3 is still in the scene, just not in the list.
  storeOf(*e).setInt("Level", 10);
  auto doc = nlohmann::json::parse(gridScene("LevelSelection", 8));
  doc["objects"].back()["components"][0]["LockImages"] = {"Lock0", "Lock1", "Lock2"};
  loadScene(*e, doc.dump());
  step(*e);
  EXPECT_TRUE(e->scene().findByPath("B2")->getComponent<Button>()->isInteractable());
  EXPECT_FALSE(e->scene().findByPath("B3")->getComponent<Button>()->isInteractable());
}

// The mode flags are static, so they outlive an engine and would leak from one test into the next.
// They are cleared before each test and again after it, which also protects tests outside this
// fixture.
class ModeFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelSelection::levelParking = false;
    LevelCity::levelCity = false;
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ModeFlags, EachGridSetsItsFlagAndBothStaySetAcrossScenes) {
  auto e = makeEngine({.fixturesFirst = true});
  loadScene(*e, gridScene("LevelSelection", 20));
  step(*e);
  e->scene().findByPath("Grid")->getComponent<LevelSelection>()->LevelButtonFunction(3);
  // No frame has run since the call, so the flag and the stored index are set at once and not when
  // the level loads.
  EXPECT_TRUE(LevelSelection::levelParking);
  EXPECT_FALSE(LevelCity::levelCity);
  EXPECT_EQ(storeOf(*e).getInt("Currentlevel"), 3);

  loadScene(*e, gridScene("LevelCity", 30));
  step(*e);
  e->scene().findByPath("Grid")->getComponent<LevelCity>()->LevelButtonFunction(7);
  EXPECT_EQ(storeOf(*e).getInt("Currentlevelcity"), 7);
  // At 60 frames a second this is about 2.17 s, past the two-second wait.
  step(*e, 130);
  EXPECT_EQ(e->scene().name(), "GameCity");
  // Nothing clears them: a win now advances both modes' progress.
  EXPECT_TRUE(LevelSelection::levelParking);
  EXPECT_TRUE(LevelCity::levelCity);

  loadScene(*e, gridScene("ModeSelection", 20));
  step(*e);
  EXPECT_TRUE(LevelSelection::levelParking);
  EXPECT_TRUE(LevelCity::levelCity);
}

TEST_F(ModeFlags, ModeSelectionSetsNoFlagAndGoesStraightIn) {
  auto e = makeEngine({.fixturesFirst = true});
  loadScene(*e, gridScene("ModeSelection", 20));
  step(*e);
  // This grid stores the same Currentlevel key as the parking grid, but the single frame below is
  // enough to get into the level, where the other grids wait two seconds.
  e->scene().findByPath("Grid")->getComponent<ModeSelection>()->LevelButtonFunction(4);
  step(*e);
  EXPECT_EQ(e->scene().name(), "GamePlay");
  EXPECT_EQ(storeOf(*e).getInt("Currentlevel"), 4);
  EXPECT_FALSE(LevelSelection::levelParking);
  EXPECT_FALSE(LevelCity::levelCity);
}

TEST_F(ModeFlags, ALevelStartsTwoSecondsAfterItIsPickedBehindTheOverlay) {
  auto e = makeEngine({.fixturesFirst = true});
  loadScene(*e, gridScene("LevelSelection", 20));
  step(*e);
  e->scene().findByPath("Grid")->getComponent<LevelSelection>()->LevelButtonFunction(0);
  EXPECT_TRUE(e->scene().findByPath("Loading")->activeSelf());
  step(*e, 115);  // 1.92 s
  EXPECT_EQ(e->scene().name(), "Test");
  // 125 frames in all make 2.08 s, just past the wait.
  step(*e, 10);
  EXPECT_EQ(e->scene().name(), "GamePlay");
}

// The per-vehicle-type list of `n` levels, day scene "FixtureB", night scene "UiClick".
std::string listScene(const std::string& vehicle, int n) {
  nlohmann::json locks = nlohmann::json::array(), labels = nlohmann::json::array();
  // The toggle reports its changes to SetNightMode on List by name, though List is added further
  // down.
  nlohmann::json objects = {{{"name", "Loading"}, {"active", false}},
                            {{"name", "Night"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Toggle"}, {"isOn", false},
                              {"onValueChanged", {{{"target", "List"}, {"component", "LevelSelect"}, {"op", "SetNightMode"}}}}}}}}};
  for (int i = 0; i < n; ++i) {
    objects.push_back({{"name", "Lock" + std::to_string(i)}});
    objects.push_back({{"name", "Best" + std::to_string(i)}, {"components", {{{"type", "Text"}}}}});
    locks.push_back("Lock" + std::to_string(i));
    labels.push_back("Best" + std::to_string(i));
  }
  objects.push_back({{"name", "List"}, {"components", {{{"type", "LevelSelect"}, {"Locks", locks}, {"bestTime", labels},
                                                        {"nightMode", "Night"}, {"Loading", "Loading"}, {"vehicleType", vehicle},
                                                        {"LevelNameDay", "FixtureB"}, {"LevelNameNight", "UiClick"}}}}});
  return nlohmann::json{{"objects", objects}}.dump();
}

LevelSelect* list(Engine& e) { return e.scene().findByPath("List")->getComponent<LevelSelect>(); }

TEST(LevelSelectList, HidesTheUnlockedLocksAndOpensOnlyThoseLevels) {
  auto e = makeEngine({.fixturesFirst = true});
  // Three unlocked levels are indices 0 to 2, so 3 is the first locked one.
  storeOf(*e).setInt("TruckLevelNum", 3);
  loadScene(*e, listScene("Truck", 5));
  step(*e);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e->scene().findByPath("Lock" + std::to_string(i))->activeSelf(), i >= 3) << i;
  // Locked, past-the-end and negative picks all have to leave the scene and the store alone. The
  // default -7 is not a level, so getting it back means the key was not written.
  for (int locked : {3, 4, 100, -1, INT_MIN}) {
    list(*e)->LoadLevel(locked);
    step(*e);
    EXPECT_EQ(e->scene().name(), "Test") << locked;
    EXPECT_EQ(storeOf(*e).getInt("TruckLevelID", -7), -7) << locked;
  }
  list(*e)->LoadLevel(2);
  EXPECT_EQ(storeOf(*e).getInt("TruckLevelID"), 2);
  EXPECT_EQ(storeOf(*e).getInt("CarLevelID", -7), -7);
  step(*e);
  EXPECT_EQ(e->scene().name(), "FixtureB");
}

TEST(LevelSelectList, AnUnlockedCountBeyondTheListHidesEveryLockAndNoMore) {
  auto e = makeEngine();
  // The count has to be limited to the four locks in the list, or hiding them would run past its
  // end.
  storeOf(*e).setInt("BusLevelNum", INT_MAX);
  loadScene(*e, listScene("Bus", 4));
  step(*e);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(e->scene().findByPath("Lock" + std::to_string(i))->activeSelf());
}

TEST(LevelSelectList, BestTimeLabels) {
  struct Case {
    float minutes, seconds;
    const char* label;
  };
  // Seconds are cut down to a whole number, not rounded, and both parts are padded to two digits:
  // 1 and 7.6 give 01:07, and 59.99 gives 00:59, never a 60th second.
  for (const Case& c : {Case{0, 0, "00:00"}, Case{1, 7.6f, "01:07"}, Case{0, 59.99f, "00:59"},
                        Case{12, 30.2f, "12:30"}, Case{9, 10, "09:10"}, Case{10, 9.5f, "10:09"}})
    EXPECT_EQ(bestTimeLabel(c.minutes, c.seconds), c.label) << c.minutes << " " << c.seconds;

  // The list reads its own family's keys, level k into label k.
  auto e = makeEngine();
  storeOf(*e).setFloat("BusMinutes1", 1);
  storeOf(*e).setFloat("BusSeconds1", 7.6f);
  // A car's time, which the bus list must not show: label 0 stays at 00:00.
  storeOf(*e).setFloat("CarMinutes0", 5);
  loadScene(*e, listScene("Bus", 3));
  step(*e);
  auto text = [&](int k) { return e->scene().findByPath("Best" + std::to_string(k))->getComponent<Text>()->text; };
  EXPECT_EQ(text(0), "00:00");
  EXPECT_EQ(text(1), "01:07");
  EXPECT_EQ(text(2), "00:00");
}

TEST(LevelSelectList, TheToggleShowsTheStoredNightChoice) {
  // Only 3 is night; 0 and 1 both show the toggle off.
  for (int stored : {0, 3, 1}) {
    auto e = makeEngine();
    storeOf(*e).setInt("NightMode", stored);
    loadScene(*e, listScene("Car", 1));
    // Half a second is longer than the toggle's 0.3 s delay, so a write set off by showing the
    // stored choice would have happened by now.
    step(*e, 30);
    EXPECT_EQ(e->scene().findByPath("Night")->getComponent<Toggle>()->isOn(), stored == 3) << stored;
    EXPECT_EQ(storeOf(*e).getInt("NightMode"), stored) << "starting the list writes nothing";
  }
}

TEST(LevelSelectList, ALevelPickedWithinThreeTenthsOfAFlipStartsWithThePreviousChoice) {
  struct Case {
    int framesAfterFlip;
    const char* scene;
  };
  // The toggle flips from day to night; the store learns it 0.3 s later.
  for (const Case& c : {Case{5, "FixtureB"}, Case{16, "FixtureB"}, Case{20, "UiClick"}, Case{40, "UiClick"}}) {
    SCOPED_TRACE(c.framesAfterFlip);
    auto e = makeEngine({.fixturesFirst = true});
    storeOf(*e).setInt("CarLevelNum", 1);
    loadScene(*e, listScene("Car", 1));
    step(*e);
    e->scene().findByPath("Night")->getComponent<Toggle>()->setIsOn(true);
    // Frames are 1/60 s: 16 make 0.27 s, before the store changes, and 20 make 0.33 s, after it.
    step(*e, c.framesAfterFlip);
    // LoadLevel goes by the stored choice, not by the toggle, which already shows night.
    list(*e)->LoadLevel(0);
    step(*e);
    EXPECT_EQ(e->scene().name(), c.scene);
  }
}

TEST(LevelSelectList, FlippingBackBeforeTheDelayLeavesDay) {
  auto e = makeEngine();
  loadScene(*e, listScene("Car", 1));
  step(*e);
  Toggle* night = e->scene().findByPath("Night")->getComponent<Toggle>();
  night->setIsOn(true);
  step(*e, 5);
  night->setIsOn(false);
  step(*e, 40);
  // The default -1 tells a written 0 from a missing key: the day choice was stored, not just left
  // unset.
  EXPECT_EQ(storeOf(*e).getInt("NightMode", -1), 0);
}

}  // namespace
}  // namespace bp::test

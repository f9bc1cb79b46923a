// A new player's first minutes on the real scenes, by taps through the input script: the splash,
// the main menu five seconds later, the vehicle shop, the level grids, the first level (driven by
// the waypoint follower, as a player would with the pedals and the wheel), the win, and on to the
// next level. The store is checked after every step.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/script_player.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

using gameplay_test::kDt;

class Flow : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelSelection::levelParking = false;
    LevelCity::levelCity = false;
    // A new player's empty store. The script enters the level, which a scripted run does not
    // hold up with the choice of controls.
    e = makeEngine({.controlsChosen = false});
    ASSERT_TRUE(e->scenes().loadNow("Splash").ok);
  }
  void TearDown() override {
    LevelSelection::levelParking = false;
    LevelCity::levelCity = false;
  }
  // Feeds `text` (script lines at absolute frames) from now on.
  void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(e->service<ScriptPlayer>()->load(text, "flow", e->types(), error)) << error;
  }
  // Runs until script frame `frame` has run. A scene that fails to load stops the test there.
  void until(uint64_t frame) {
    while (e->time().frameCount() <= frame) e->frame(kDt);
    for (const std::string& line : e->log().lines())
      if (line.find("scene load failed") != std::string::npos) FAIL() << line;
    ASSERT_FALSE(e->service<ScriptPlayer>()->failed()) << "a scripted tap found nothing to tap";
  }
  // The button at `path`; without one the test fails rather than crashes.
  Button* button(const char* path) {
    SceneObject* o = e->scene().findByPath(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b) ADD_FAILURE() << "no button " << path << " in " << e->scene().name();
    return b;
  }
  bool interactable(const char* path) {
    Button* b = button(path);
    return b && b->isInteractable();
  }
  void click(const char* path) {
    if (Button* b = button(path)) b->click();
  }
  int get(const char* key) { return storeOf(*e).getInt(key, -1); }
  bool shown(const char* path) {
    SceneObject* o = e->scene().findByPath(path);
    return o && o->activeInHierarchy();
  }
  std::unique_ptr<Engine> e;
};

TEST_F(Flow, ANewPlayerGoesFromTheSplashThroughTheMenusIntoALevelAndOn) {
  script(R"(
    at 310 tap Menu/Play
    at 330 tap UI/Select
    at 350 tap Menu/Modes/Parking
    at 360 tap Menu/ParkingGrid/Buttons/L1
  )");
  // The splash: the banner and the box go up, sound is switched on for the first launch.
  until(5);
  EXPECT_EQ(e->scene().name(), "Splash");
  ASSERT_NE(AdManager::_Instance, nullptr);
  EXPECT_TRUE(AdManager::_Instance->bannerShowing());
  EXPECT_EQ(get("Sound"), 1);
  EXPECT_EQ(get("Music"), 1);
  EXPECT_EQ(get("FirstRun"), -1) << "the first-run defaults belong to the menus";
  until(290);
  EXPECT_EQ(e->scene().name(), "Splash") << "left the splash before 5 s";

  // Five seconds later, the main menu, and the first-run defaults in the store.
  until(305);
  EXPECT_EQ(e->scene().name(), "MainMenu");
  const nlohmann::json firstRun = {{"FirstRun", 3}, {"CarLevelNum", 1}, {"BusLevelNum", 1}, {"TruckLevelNum", 1},
                                   {"AmbientSound", 3}, {"Controll", 1}, {"Sea", 3}, {"Car0", 3}, {"Bus0", 3},
                                   {"Truck0", 3}, {"Coins", 1400}, {"Sound", 1}, {"Music", 1}};
  EXPECT_EQ(storeOf(*e).toJson(), firstRun);
  EXPECT_FALSE(AdManager::_Instance->mrecShowing());
  EXPECT_TRUE(shown("Menu/SoundOff")) << "sound is on: the button offers to turn it off";
  EXPECT_FALSE(shown("Menu/SoundOn"));

  // Play: the vehicle shop, which hands out its first cash.
  until(315);
  EXPECT_EQ(e->scene().name(), "CarSelection");
  EXPECT_EQ(get("cash"), 50);
  EXPECT_EQ(AdManager::_Instance->interstitialsShown(), 0) << "no card in the first minute of a run";

  // SELECT on the owned hatchback: the level screen, whose grids write their progress keys.
  until(335);
  EXPECT_EQ(e->scene().name(), "LevelSelection");
  EXPECT_EQ(get("car"), 0);
  EXPECT_EQ(get("Level"), 1);
  EXPECT_EQ(get("Levelcity"), 1);
  EXPECT_EQ(get("NightMode"), -1);

  // The parking grid: the first level open, the second locked.
  until(355);
  EXPECT_TRUE(shown("Menu/ParkingGrid"));
  EXPECT_FALSE(shown("Menu/Modes"));
  EXPECT_TRUE(interactable("Menu/ParkingGrid/Buttons/L1"));
  EXPECT_FALSE(interactable("Menu/ParkingGrid/Buttons/L2"));
  EXPECT_FALSE(shown("Menu/ParkingGrid/Buttons/L1/Lock"));
  EXPECT_TRUE(shown("Menu/ParkingGrid/Buttons/L2/Lock"));

  // Level 1: the overlay for two seconds, then "GamePlay".
  until(365);
  EXPECT_EQ(get("Currentlevel"), 0);
  EXPECT_TRUE(LevelSelection::levelParking);
  EXPECT_TRUE(shown("Loading"));
  until(470);
  EXPECT_EQ(e->scene().name(), "LevelSelection");
  until(520);
  EXPECT_EQ(e->scene().name(), "GamePlay");

  // Drive into the bay.
  const auto drive = gameplay_test::driveLevel(*e, gameplay_test::description()["levels"][0], false);
  ASSERT_TRUE(drive.won) << "the first level was not won: " << drive.where;
  EXPECT_EQ(get("Coins"), 1403);
  EXPECT_EQ(get("cash"), 150);
  EXPECT_EQ(get("Level"), 2);
  EXPECT_EQ(get("Currentlevel"), 1);
  EXPECT_EQ(get("Levelcity"), 1) << "only the parking mode was played";
  EXPECT_EQ(get("CarLevelNum"), 2);
  EXPECT_GT(storeOf(*e).getFloat("CarMinutes0") * 60 + storeOf(*e).getFloat("CarSeconds0"), 0);

  // The win panel's NEXT: the same scene again, on the second level.
  const uint64_t now = e->time().frameCount();
  script("at " + std::to_string(now + 150) + " tap HUD/WinPanel/Next\n");
  until(now + 149);
  EXPECT_TRUE(shown("HUD/WinPanel"));
  until(now + 160);
  EXPECT_EQ(e->scene().name(), "GamePlay");
  step(*e, 10, kDt);
  SceneObject* level2 = e->scene().findByPath("Levels/Level2");
  ASSERT_NE(level2, nullptr);
  EXPECT_TRUE(level2->activeSelf());
  SceneObject* level1 = e->scene().findByPath("Levels/Level1");
  ASSERT_NE(level1, nullptr);
  EXPECT_FALSE(level1->activeSelf());
  EXPECT_EQ(get("Currentlevel"), 1);
  EXPECT_EQ(get("Coins"), 1403);
}

// The back key on every screen goes where that screen's back button goes.
TEST_F(Flow, TheBackKeyLeadsBackScreenByScreen) {
  auto back = [&] {
    e->service<Input>()->setKey(Key::Escape, true);
    e->frame(kDt);
    e->service<Input>()->setKey(Key::Escape, false);
    step(*e, 2, kDt);
  };
  ASSERT_TRUE(e->scenes().loadNow("LevelSelection").ok);
  step(*e, 2, kDt);
  click("Menu/Modes/City");
  step(*e, 1, kDt);
  EXPECT_TRUE(shown("Menu/CityGrid"));
  back();
  EXPECT_FALSE(shown("Menu/CityGrid"));
  EXPECT_TRUE(shown("Menu/Modes"));
  back();
  EXPECT_EQ(e->scene().name(), "CarSelection");
  back();
  EXPECT_EQ(e->scene().name(), "MainMenu");
  step(*e, 2, kDt);
  back();
  EXPECT_EQ(e->scene().name(), "MainMenu");
  EXPECT_TRUE(shown("Menu/ExitPanel"));
}

// The bus depot list of the level screen opens the bus levels by day or by night.
TEST_F(Flow, TheBusDepotOpensTheBusSceneOfTheStoredDayOrNight) {
  for (const auto& [night, scene] : {std::pair{0, "MainLevel"}, std::pair{3, "MainLevelNight"}}) {
    SCOPED_TRACE(scene);
    e = makeEngine();
    storeOf(*e).setInt("FirstRun", 3);
    storeOf(*e).setInt("BusLevelNum", 3);
    storeOf(*e).setInt("NightMode", night);
    ASSERT_TRUE(e->scenes().loadNow("LevelSelection").ok);
    step(*e, 2, kDt);
    click("Menu/Modes/Depot");
    step(*e, 1, kDt);
    click("Menu/DepotList/Buttons/L4");  // locked
    step(*e, 1, kDt);
    EXPECT_EQ(e->scene().name(), "LevelSelection");
    click("Menu/DepotList/Buttons/L3");
    EXPECT_EQ(get("BusLevelID"), 2);
    step(*e, 1, kDt);
    EXPECT_EQ(e->scene().name(), scene);
  }
}

}  // namespace
}  // namespace bp::test

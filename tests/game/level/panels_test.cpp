/*
 * Calls the button methods of the win panel, the pause panel and the game manager in a complete
 * level scene. open() loads it, lets the start sequences finish and fetches the panels; a test
 * then calls a method and reads store, panels and advertisement counters at once. Methods that
 * leave the level take effect on the next frame, which reloaded() runs. After that, win and pause
 * refer to a scene that is gone until open() is called again.
 */
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/pause_men.h"
#include "game/level/success.h"
#include "tests/game/level/gameplay_fixture.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

// The level fixture's scene with the win and pause panels' controllers, a loading overlay and
// the guide arrow. Loaded under the name "GamePlay" so that a reload finds a scene file.
nlohmann::json panelScene(bool withGameManager = false) {
  // Gives the level manager the arrow, which is how the win panel's ActiveHelper reaches it.
  nlohmann::json s = levelScene({{"Helper", "Arrow"}});
  auto& objects = s["objects"];
  objects.push_back({{"name", "Arrow"}, {"tag", "Helper"}});
  objects.push_back({{"name", "Loading"}, {"active", false}});
  objects.push_back({{"name", "PauseMenu"}, {"active", false}, {"children", nlohmann::json::array({label("Score")})}});
  objects.push_back({{"name", "Target"}, {"active", false}});
  objects.push_back({{"name", "Panels"},
                     {"components",
                      {{{"type", "Success"}, {"loading", "Loading"}, {"vehicleType", "Bus"}},
                       {{"type", "PauseMen"},
                        {"PauseMenu", "PauseMenu"},
                        {"loading", "Loading"},
                        {"AllScore", "PauseMenu/Score"}}}}});
  // Optional, because the game manager hides the arrow at its start, while the other arrow test
  // needs it visible at first.
  if (withGameManager) objects.push_back({{"name", "Game"}, {"components", {{{"type", "GameManager"}}}}});
  return s;
}

class PanelsTest : public GameplayTest {
 protected:
  void open(bool withGameManager = false) {
    loadScene(*e, panelScene(withGameManager).dump(), "GamePlay");
    step(*e, 25);  // past the panels' start sequences (0.3 s at most)
    win = findInScene<Success>(*e);
    pause = findInScene<PauseMen>(*e);
  }
  bool reloaded() {
    step(*e);
    // The scene name alone proves nothing, as the hand-built scene bears it too. The scene file
    // has no "Panels" object, so its absence shows that the reload happened.
    return sceneName() == "GamePlay" && e->scene().find("Panels") == nullptr;
  }
  Success* win = nullptr;
  PauseMen* pause = nullptr;
};

TEST_F(PanelsTest, ContinueAdvancesTheFamilysLevelReloadsAndAsksForOneInterstitial) {
  // The panel's vehicleType is "Bus", so 3 becomes 4 under the bus key and the car key must keep
  // its 8.
  store.setInt("BusLevelID", 3);
  store.setInt("CarLevelID", 8);
  open();
  win->Continue();
  EXPECT_EQ(store.getInt("BusLevelID"), 4);
  EXPECT_EQ(store.getInt("CarLevelID"), 8);
  EXPECT_TRUE(shown("Loading"));
  EXPECT_EQ(ad->interstitialRequests(), 1);
  EXPECT_TRUE(reloaded());
}

// Each mode flag steps back its own key: parking turns 7 into 6, city turns 3 into 2, both flags
// do both and neither does nothing. "environment" rises from 4 to 5 in every case.
TEST_F(PanelsTest, RetrySteppsBackTheModesPlayedThisRunAndCountsTheEnvironment) {
  struct Case {
    bool parking, city;
    int level, levelCity;
  };
  for (const Case& c : {Case{true, false, 6, 3}, Case{false, true, 7, 2}, Case{true, true, 6, 2},
                        Case{false, false, 7, 3}}) {
    SCOPED_TRACE(testing::Message() << c.parking << c.city);
    LevelSelection::levelParking = c.parking;
    LevelCity::levelCity = c.city;
    // Written anew in each round, since Retry() has changed the values in the round before.
    store.setInt("Currentlevel", 7);
    store.setInt("Currentlevelcity", 3);
    store.setInt("environment", 4);
    open();
    win->Retry();
    EXPECT_EQ(store.getInt("Currentlevel"), c.level);
    EXPECT_EQ(store.getInt("Currentlevelcity"), c.levelCity);
    EXPECT_EQ(store.getInt("environment"), 5);
    EXPECT_TRUE(shown("Loading"));
    // The counter runs on over the rounds, so 0 here also covers the earlier ones.
    EXPECT_EQ(ad->requests(), 0);
    EXPECT_TRUE(reloaded());
  }
}

TEST_F(PanelsTest, RetryNeverStepsALevelIndexBelowTheFirstLevel) {
  LevelSelection::levelParking = true;
  LevelCity::levelCity = true;
  // One step back from 1 gives 0, and the city index already at 0 has to stay there although its
  // mode flag is set.
  store.setInt("Currentlevel", 1);
  store.setInt("Currentlevelcity", 0);  // only the parking grid was played since the last win
  open();
  win->Retry();
  EXPECT_EQ(store.getInt("Currentlevel"), 0);
  EXPECT_EQ(store.getInt("Currentlevelcity"), 0);
}

TEST_F(PanelsTest, ExitOfEitherPanelGoesToTheMainMenuAtTimeScaleOne) {
  for (bool fromPause : {false, true}) {
    SCOPED_TRACE(fromPause ? "pause panel" : "win panel");
    open();
    if (fromPause) {
      // Pausing stops the time first, so this branch also checks that Exit() sets the scale back
      // to 1.
      pause->Pause();
      pause->Exit();
    } else {
      win->Exit();
    }
    EXPECT_TRUE(shown("Loading"));
    step(*e);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_EQ(e->time().timeScale(), 1);
  }
}

TEST_F(PanelsTest, ActiveHelperTogglesTheLevelManagersArrow) {
  open();
  // The scene gives the win panel no manager field, so the panel has found the level manager by
  // itself during its start.
  ASSERT_EQ(win->manager.get(), e->scene().find("Manager")->getComponent<ParkingManager>());
  win->ActiveHelper();
  EXPECT_FALSE(shown("Arrow"));
  win->ActiveHelper();
  EXPECT_TRUE(shown("Arrow"));
}

TEST_F(PanelsTest, PauseShowsTheCoinTotalStopsTheClockAndAsksForAnInterstitial) {
  store.setInt("Coins", 1520);
  open();
  const float before = e->time().time();
  pause->Pause();
  EXPECT_TRUE(shown("PauseMenu"));
  EXPECT_EQ(e->scene().findByPath("PauseMenu/Score")->getComponent<Text>()->text, "Total Score is :   1520");
  EXPECT_EQ(ad->interstitialRequests(), 1);
  step(*e, 10);
  // Exact equality is right here: at time scale 0 each frame adds nothing to the game time.
  EXPECT_EQ(e->time().time(), before);
  pause->Resume();
  EXPECT_FALSE(shown("PauseMenu"));
  step(*e, 10);
  EXPECT_GT(e->time().time(), before);
}

TEST_F(PanelsTest, RetryAndGameRetryRestartTheSameLevelAtTimeScaleOne) {
  for (bool game : {false, true}) {
    SCOPED_TRACE(game ? "GameRetry" : "Retry");
    store.setInt("Currentlevel", 6);
    open();
    pause->Pause();
    game ? pause->GameRetry() : pause->Retry();
    EXPECT_EQ(e->time().timeScale(), 1);
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_TRUE(shown("Loading"));
    // Unlike the win panel's Retry(), neither method steps the level back, because no win has
    // moved it on; 6 stays 6.
    EXPECT_EQ(store.getInt("Currentlevel"), 6);
    EXPECT_TRUE(reloaded());
  }
}

TEST_F(PanelsTest, GameManagerHidesTheArrowAndBothTogglesReachIt) {
  open(true);
  EXPECT_FALSE(shown("Arrow"));
  // Both toggles flip the same active state: hidden at the start, shown by this call, hidden again
  // by the pause panel's call.
  findInScene<GameManager>(*e)->ToggleHelper();
  EXPECT_TRUE(shown("Arrow"));
  // The pause panel looked the arrow up after it had been hidden and still has it.
  pause->ToggleHelper();
  EXPECT_FALSE(shown("Arrow"));
}

TEST_F(PanelsTest, SetTrueAndSetFalseShowAndHideTheirTarget) {
  open();
  SceneObject* target = e->scene().findByPath("Target");
  pause->SetTrue(target);
  EXPECT_TRUE(shown("Target"));
  pause->SetFalse(target);
  EXPECT_FALSE(shown("Target"));
  // A null target is accepted and ignored; passing means that the call returns.
  pause->SetTrue(nullptr);
}

TEST_F(PanelsTest, WithoutManagerOrArrowTheTogglesDoNothing) {
  nlohmann::json s = {{"objects",
                       {{{"name", "Panels"},
                         {"components", {{{"type", "Success"}}, {{"type", "PauseMen"}}, {{"type", "GameManager"}}}}}}}};
  loadScene(*e, s.dump(), "GamePlay");
  step(*e, 25);
  findInScene<Success>(*e)->ActiveHelper();
  findInScene<PauseMen>(*e)->ToggleHelper();
  findInScene<GameManager>(*e)->ToggleHelper();
  // One more frame shows that the three calls on unset references neither stopped the engine nor
  // asked for another scene.
  step(*e);
  EXPECT_EQ(sceneName(), "GamePlay");
}

}  // namespace
}  // namespace bp::test

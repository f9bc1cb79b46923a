/*
 * Runs the controllers GamaManager and GamaCity through cut-down scenes and judges them by what a
 * player would notice. A test writes the store keys first, because play() loads the scene and runs
 * the frame in which the controller acts on them. Button presses are then imitated by passing
 * command words to AllButtonHandler_Function. Store values, time scale and panels change within
 * that call, while a requested scene change takes effect in a later step(). Controller pointers
 * therefore have to be fetched again after such a change.
 */
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/state/saved_keys.h"
#include "tests/game/level/gameplay_fixture.h"

namespace bp::test {
namespace {

using GamaManagerTest = GameplayTest;

// Start point i of the fixture stands at (10 i, 0, 5 i) facing 15 i degrees.
Vec3 startOf(int level) { return {10.0f * level, 0, 5.0f * level}; }

// The stored level and car choose independent sets: the level picks one of six levels and start
// points, the car one of three vehicles together with the map of the same index. Each loop checks
// the whole set, so a second object left active fails as well.
TEST_F(GamaManagerTest, StartsTheStoredLevelWithTheChosenVehicleAtItsStartPointUnderItsSky) {
  struct Case {
    int level, car;
    const char* sky;
  };
  for (const Case& c : {Case{5, 2, "materials/sky_dusk.json"}, Case{0, 0, "materials/sky_day.json"},
                        Case{4, 1, "materials/sky_day.json"}}) {
    SCOPED_TRACE(c.level);
    store.setInt("Currentlevel", c.level);
    store.setInt("car", c.car);
    // Time is stopped beforehand, so that the scale of 1 after play() proves the scene start
    // restores it.
    e->time().setTimeScale(0);
    play("GamePlay");
    EXPECT_EQ(e->time().timeScale(), 1);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(shown("Levels/Level" + std::to_string(i)), i == c.level);
      EXPECT_EQ(shown("Starts/Start" + std::to_string(i)), i == c.level);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown("Vehicles/Vehicle" + std::to_string(i)), i == c.car);
      EXPECT_EQ(shown("Maps/Map" + std::to_string(i)), i == c.car);
    }
    auto* gm = findInScene<GamaManager>(*e);
    SceneObject* vehicle = e->scene().findByPath("Vehicles/Vehicle" + std::to_string(c.car));
    ASSERT_EQ(gm->Ply.get(), vehicle);
    const Vec3 p = vehicle->transform().position();
    // Level 5 expects the vehicle at (50, 0, 25), turned 75 degrees about y. Both checks allow a
    // small tolerance, as the transform passes through float arithmetic.
    EXPECT_NEAR(glm::distance(p, startOf(c.level)), 0, 1e-4);
    EXPECT_NEAR(vehicle->transform().eulerAngles().y, 15.0f * c.level, 1e-3);
    EXPECT_EQ(e->findWithTag("Player"), vehicle);
    EXPECT_EQ(RenderSettings::of(*e)->skybox(), e->assets().load<Material>(c.sky).get());
    EXPECT_EQ(e->scene().findByPath("UI/Minutes")->getComponent<Text>()->text, "60");
  }
}

TEST_F(GamaManagerTest, MusicFollowsTheSoundSwitchAndOtherValuesLeaveIt) {
  // The value 2 stands for neither switch position, so the source keeps the 0.5 it has without the
  // controller's change. Each round loads the scene afresh, so the volume 1 of the round before
  // cannot carry over.
  for (auto [sound, volume] : {std::pair{0, 0.0f}, {1, 1.0f}, {2, 0.5f}}) {
    SCOPED_TRACE(sound);
    store.setInt("Sound", sound);
    play("GamePlay");
    EXPECT_EQ(e->scene().find("Music")->getComponent<AudioSource>()->volume, volume);
  }
}

TEST_F(GamaManagerTest, EveryLevelPlayedSendsThePlayerToTheVehicleShop) {
  // 20 is past the last level; a larger index (never written by the game) is treated the same.
  for (int level : {20, 27}) {
    SCOPED_TRACE(level);
    store.setInt("Currentlevel", level);
    // The frame that play() runs is enough for the scene change, so no further step is needed
    // before the name is read.
    play("GamePlay");
    EXPECT_EQ(sceneName(), "CarSelection");
  }
}

TEST_F(GamaManagerTest, IndexBeyondTheScenesListsShowsNothingAndDoesNotCrash) {
  store.setInt("Currentlevel", 9);  // the fixture has six levels
  store.setInt("car", 5);           // and three vehicles
  play("GamePlay");
  // Further frames run with no vehicle selected, which shows that the per-frame work also copes
  // with a null Ply.
  step(*e, 3);
  EXPECT_EQ(sceneName(), "GamePlay");
  EXPECT_EQ(findInScene<GamaManager>(*e)->Ply.get(), nullptr);
}

TEST_F(GamaManagerTest, PauseThenResumeFreezesAndRestoresWithTheMediumRectangle) {
  play("GamePlay");
  auto* gm = findInScene<GamaManager>(*e);
  gm->AllButtonHandler_Function("pause");
  EXPECT_EQ(e->time().timeScale(), 0);
  EXPECT_FALSE(shown("UI/Buttons"));
  EXPECT_TRUE(shown("UI/Pause"));
  EXPECT_TRUE(ad->mrecShowing());
  // The pause itself asks for one interstitial. Resuming hides the rectangle without asking for
  // another, so the same count is expected again below.
  EXPECT_EQ(ad->interstitialRequests(), 1);
  gm->AllButtonHandler_Function("resume");
  EXPECT_EQ(e->time().timeScale(), 1);
  EXPECT_TRUE(shown("UI/Buttons"));
  EXPECT_FALSE(shown("UI/Pause"));
  EXPECT_FALSE(ad->mrecShowing());
  EXPECT_EQ(ad->interstitialRequests(), 1);
}

// Each round pauses first, so the time scale is 0 when the leaving command arrives and the command
// itself has to bring it back to 1. "home" makes one request of its own, 1 + 1 = 2, while
// "restart" makes two, 1 + 2 = 3.
TEST_F(GamaManagerTest, LeavingCommandsRestoreTimeScaleOneAndLoadTheirScene) {
  struct Case {
    const char* word;
    const char* scene;
    int interstitials;  // including the one of "pause"
  };
  for (const Case& c : {Case{"home", "MainMenu", 2}, Case{"next", "LevelSelection", 2},
                        Case{"restart", "GamePlay", 3}, Case{"comRestart", "GamePlay", 2}}) {
    SCOPED_TRACE(c.word);
    store.setInt("Currentlevel", 3);
    play("GamePlay");
    // The advertisement service outlives the scene loads and keeps counting across the rounds, so
    // the difference is compared rather than the total.
    const int before = ad->interstitialRequests();
    auto* gm = findInScene<GamaManager>(*e);
    gm->AllButtonHandler_Function("pause");
    gm->AllButtonHandler_Function(c.word);
    EXPECT_EQ(e->time().timeScale(), 1);
    EXPECT_TRUE(shown("UI/Loading"));
    EXPECT_FALSE(ad->mrecShowing());
    EXPECT_EQ(ad->interstitialRequests() - before, c.interstitials);
    // The first step carries out the scene change. The second one below runs the new scene, whose
    // start must leave the time scale at 1.
    step(*e);
    EXPECT_EQ(sceneName(), c.scene);
    step(*e);
    EXPECT_EQ(e->time().timeScale(), 1);
  }
}

TEST_F(GamaManagerTest, RestartPlaysTheStoredLevelAndComRestartTheOneJustWon) {
  // A win moved "Currentlevel" from 4 to 5.
  for (auto [word, level] : {std::pair{"restart", 5}, {"comRestart", 4}}) {
    SCOPED_TRACE(word);
    store.setInt("Currentlevel", 5);
    play("GamePlay");
    findInScene<GamaManager>(*e)->AllButtonHandler_Function(word);
    // The store is already rewritten before the scene changes: "restart" leaves 5, "comRestart"
    // writes 5 - 1 = 4. The reloaded scene then picks its level from that value.
    EXPECT_EQ(store.getInt("Currentlevel"), level);
    step(*e, 2);
    ASSERT_EQ(sceneName(), "GamePlay");
    // The controller is looked up again because the one that took the command went away with the
    // old scene.
    auto* gm = findInScene<GamaManager>(*e);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(itemAt(gm->Levels, level), nullptr);
    EXPECT_TRUE(gm->Levels[level]->activeSelf());
    // 5 + 4 - level gives the other one of the two levels: 4 when 5 is played and 5 when 4 is
    // played.
    EXPECT_FALSE(gm->Levels[5 + 4 - level]->activeSelf());
  }
}

TEST_F(GamaManagerTest, ComRestartAtTheFirstLevelStaysAtTheFirstLevel) {
  store.setInt("Currentlevel", 0);
  play("GamePlay");
  // Stepping back from 0 must give 0, since -1 would select no level after the reload.
  findInScene<GamaManager>(*e)->AllButtonHandler_Function("comRestart");
  EXPECT_EQ(store.getInt("Currentlevel"), 0);
}

// The words differ from real commands by a capital, by a trailing space, by being empty or by
// being foreign, so the match has to be exact. None of them may pause, load or request anything.
TEST_F(GamaManagerTest, UnknownCommandWordOnlyWritesTheLogLine) {
  play("GamePlay");
  // Taken after play(), so that requests made by the scene start are not blamed on the command
  // word.
  const int requests = ad->requests();
  auto* gm = findInScene<GamaManager>(*e);
  for (const char* word : {"Pause", "", "restart ", "quit"}) {
    SCOPED_TRACE(word);
    // Clearing the log lets the size check below cover this one call.
    e->log().clear();
    gm->AllButtonHandler_Function(word);
    EXPECT_EQ(e->log().count("i am pause"), 1);
    EXPECT_EQ(e->log().lines().size(), 1u);
    step(*e);
    EXPECT_EQ(sceneName(), "GamePlay");
    EXPECT_EQ(e->time().timeScale(), 1);
    EXPECT_TRUE(shown("UI/Buttons"));
    EXPECT_FALSE(shown("UI/Pause"));
    EXPECT_FALSE(shown("UI/Loading"));
    EXPECT_EQ(ad->requests(), requests);
  }
}

TEST_F(GamaManagerTest, FailFlagShowsTheFailPanelAfterItsDelayAndCompletionChangesNothing) {
  play("GamePlay");
  auto* gm = findInScene<GamaManager>(*e);
  gm->CheckFunction();
  GamaManager::LevelFailFlag = true;
  // The two flags are handled in separate frames. This step uses up the completion and leaves
  // LevelFailFlag raised; the next step takes the fail flag.
  step(*e);
  EXPECT_FALSE(GamaManager::LevelCompletFlag);
  EXPECT_TRUE(GamaManager::LevelFailFlag);  // the completion went first this frame
  step(*e);
  EXPECT_FALSE(GamaManager::LevelFailFlag);
  // The panel's delay is bracketed: it is still hidden 50 frames after the fail flag was taken and
  // shown after 65.
  step(*e, 50);
  EXPECT_FALSE(shown("UI/Fail"));
  step(*e, 15);
  EXPECT_TRUE(shown("UI/Fail"));
  EXPECT_FALSE(shown("UI/Buttons"));
  EXPECT_EQ(e->time().timeScale(), 0);
}

TEST_F(GamaManagerTest, OwnCountdownRunsOnlyWithTimerOn) {
  play("GamePlay");
  GamaManager::TimerOn = true;
  // A frame of 0.125 s is exact in binary, so the sums carry no rounding error: 24 frames turn 60
  // into 57, and 448 more leave exactly 1, where the minute changes.
  step(*e, 24, 0.125);  // 3 s
  EXPECT_EQ(e->scene().findByPath("UI/Seconds")->getComponent<Text>()->text, "57");
  EXPECT_EQ(e->scene().findByPath("UI/Minutes")->getComponent<Text>()->text, "60");
  step(*e, 448, 0.125);  // 56 s more: the minute rolls over at one second left
  EXPECT_EQ(e->scene().findByPath("UI/Minutes")->getComponent<Text>()->text, "59");
}

using GamaCityTest = GameplayTest;

TEST_F(GamaCityTest, NoCommandTouchesTheAdvertisements) {
  store.setInt("Currentlevelcity", 3);
  for (const char* word : {"pause", "resume", "restart", "comRestart", "home", "next", "other"}) {
    SCOPED_TRACE(word);
    play("GameCity");
    // The rectangle is shown by hand, so that a command hiding it would be noticed. The request
    // count is read afterwards and thus leaves out this call.
    ad->ShowMRec();
    const int requests = ad->requests();
    findInScene<GamaCity>(*e)->AllButtonHandler_Function("pause");
    findInScene<GamaCity>(*e)->AllButtonHandler_Function(word);
    EXPECT_EQ(ad->requests(), requests);
    EXPECT_TRUE(ad->mrecShowing());
    ad->HideMRec();
    step(*e);  // let a requested scene change happen before the next case
  }
}

// Both keys hold different values, so a mix-up shows: "comRestart" lowers the city key from 3 to 2
// and must leave "Currentlevel" at 5.
TEST_F(GamaCityTest, CommandsUseTheCityKeyAndScene) {
  store.setInt("Currentlevelcity", 3);
  store.setInt("Currentlevel", 5);
  play("GameCity");
  EXPECT_TRUE(shown("Levels/Level3"));
  auto* gc = findInScene<GamaCity>(*e);
  gc->AllButtonHandler_Function("pause");
  EXPECT_EQ(e->time().timeScale(), 0);
  EXPECT_TRUE(shown("UI/Pause"));
  gc->AllButtonHandler_Function("comRestart");
  EXPECT_EQ(store.getInt("Currentlevelcity"), 2);
  EXPECT_EQ(store.getInt("Currentlevel"), 5);
  EXPECT_EQ(e->time().timeScale(), 1);
  step(*e, 2);
  EXPECT_EQ(sceneName(), "GameCity");
  EXPECT_TRUE(shown("Levels/Level2"));
}

TEST_F(GamaCityTest, ThirtyLevelsPlayedSendsThePlayerToTheVehicleShop) {
  // Index 20, which sends GamaManager to the shop, still plays here; the city's own limit is 30.
  for (auto [level, scene] : {std::pair{20, "GameCity"}, {30, "CarSelection"}}) {
    SCOPED_TRACE(level);
    store.setInt("Currentlevelcity", level);
    play("GameCity");
    step(*e);
    EXPECT_EQ(sceneName(), scene);
  }
}

}  // namespace
}  // namespace bp::test

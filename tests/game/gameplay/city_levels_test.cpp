// "GameCity": every one of its thirty levels is won by the autopilot with no hit and in time, and
// a win moves the city progress on as the level manager does when the player came from the city
// grid ("Levelcity" unlocks the next level up to 30, "Currentlevelcity" points at it).

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "game/level/ai_bus.h"
#include "game/level/gama_city.h"
#include "game/level/parking_level.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

const nlohmann::json& city() { return descriptionOf("gamecity.json"); }

// The run-wide mode flags, as the level grids leave them; cleared again afterwards.
struct ModeFlags {
  ModeFlags(bool city, bool parking) {
    LevelCity::levelCity = city;
    LevelSelection::levelParking = parking;
  }
  ~ModeFlags() { LevelCity::levelCity = LevelSelection::levelParking = false; }
};

class CityLevelWin : public ::testing::TestWithParam<int> {};

TEST_P(CityLevelWin, DrivenIntoTheBayWithoutAHitInTime) {
  const int level = GetParam();
  ASSERT_LT(level, static_cast<int>(city()["levels"].size())) << "the description lost a level";
  const nlohmann::json& desc = city()["levels"][level];
  const int car = desc["drive"]["vehicle"];
  ModeFlags picked(/*city=*/true, /*parking=*/false);
  // The player has unlocked up to this level and picked it in the city grid.
  auto e = enterScene("GameCity", {{"Currentlevelcity", level}, {"Levelcity", level + 1}, {"car", car}, {"cash", 50}});
  bp::test::step(*e, 1, kDt);
  ASSERT_NE(e->scene().findByPath("Levels/Level" + std::to_string(level + 1)), nullptr);
  EXPECT_TRUE(e->scene().findByPath("Levels/Level" + std::to_string(level + 1))->activeSelf());
  expectCleanWin(driveLevel(*e, desc, car >= 3), desc, "city level " + std::to_string(level + 1));

  Store& store = *e->service<Store>();
  EXPECT_EQ(store.getInt("Currentlevelcity"), level + 1);
  EXPECT_EQ(store.getInt("Levelcity"), std::min(level + 2, 30));
  EXPECT_EQ(store.getInt("cash"), 150);
  EXPECT_EQ(store.getInt("Currentlevel"), 0);  // the parking mode was not played
  if (desc.contains("aibus")) {
    EXPECT_TRUE(AIBus::AIReached) << "the bus never reached its stop";
  }
}

INSTANTIATE_TEST_SUITE_P(City, CityLevelWin, ::testing::Range(0, 30),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST(GameCityScene, LoadsCleanWithThirtyLevelsUnderACityController) {
  auto e = enterScene("GameCity", {{"Currentlevelcity", 3}, {"car", 1}});
  bp::test::step(*e, 60, kDt);
  for (const std::string& line : e->log().lines()) {
    EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    EXPECT_EQ(line.find("unknown"), std::string::npos) << line;
    EXPECT_EQ(line.find("Please"), std::string::npos) << line;
  }
  EXPECT_EQ(e->scene().name(), "GameCity");
  SceneObject* levels = e->scene().find("Levels");
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->transform().childCount(), 30);
  GamaCity* gc = controller<GamaCity>(*e);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->Levels.size(), 30u);
  EXPECT_EQ(gc->postion.size(), 30u);
  ASSERT_NE(e->scene().findByPath("Levels/Level4"), nullptr);
  EXPECT_TRUE(e->scene().findByPath("Levels/Level4")->activeSelf());
  // Every manager is a ParkingManager (the one the bay, obstacles and panels address); none is a
  // ParkingCity.
  for (int i = 0; i < 30; ++i) {
    SceneObject* m = e->scene().findByPath("Levels/Level" + std::to_string(i + 1) + "/Manager");
    ASSERT_NE(m, nullptr) << i;
    EXPECT_NE(m->getComponent<ParkingManager>(), nullptr) << i;
    EXPECT_EQ(m->getComponent<ParkingCity>(), nullptr) << i;
  }
  EXPECT_EQ(e->findAllWithTag("Manager").size(), 1u);
  EXPECT_EQ(e->findAllWithTag("ParkPlace").size(), 1u);
  EXPECT_EQ(e->findAllWithTag("Player").size(), 1u);
}

TEST(GameCityScene, AWinFromTheParkingGridLeavesTheCityProgressAlone) {
  // Only the parking grid was used this run: a city win advances the parking pair, as the level
  // manager's mode flags say, and not the city's.
  const nlohmann::json& desc = city()["levels"][0];
  ModeFlags picked(/*city=*/false, /*parking=*/true);
  auto e = enterScene("GameCity", {{"Currentlevelcity", 0}, {"Levelcity", 1}, {"Level", 4}, {"Currentlevel", 3},
                                   {"car", desc["drive"]["vehicle"].get<int>()}});
  ASSERT_TRUE(driveLevel(*e, desc, false).won);
  Store& store = *e->service<Store>();
  EXPECT_EQ(store.getInt("Levelcity"), 1);
  EXPECT_EQ(store.getInt("Currentlevelcity"), 0);
  EXPECT_EQ(store.getInt("Level"), 5);
  EXPECT_EQ(store.getInt("Currentlevel"), 4);
}

std::string shownText(Engine& e, const std::string& path) {
  SceneObject* o = e.scene().findByPath(path);
  if (!o || !o->activeInHierarchy()) return "(hidden)";
  Text* t = o->getComponent<Text>();
  return t ? t->text : "(no label)";
}

TEST(GameCityScene, EachLevelShowsItsOwnClock) {
  // Two seconds into the level (the stopwatch starts a frame later): the manager's padded clock, the stand-alone countdown's
  // unpadded one in the same place, the stopwatch under it, or no clock at all.
  struct Case {
    int level;
    const char* clock;
    const char* stopwatch;
  };
  for (const Case c : {Case{0, "(hidden)", ""}, Case{7, "(hidden)", "00 : 01 : 98"}, Case{10, "00:48", ""},
                       Case{17, "0:53", ""}, Case{23, "0:48", "00 : 01 : 98"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level + 1));
    auto e = enterScene("GameCity", {{"Currentlevelcity", c.level}});
    bp::test::step(*e, 120, kDt);
    EXPECT_EQ(shownText(*e, "HUD/Clock/Time"), c.clock);
    EXPECT_EQ(shownText(*e, "HUD/Stopwatch"), c.stopwatch);
  }
}

TEST(GameCityScene, ACountdownLevelLeftStandingIsLostWhenItsTimeRunsOut) {
  auto e = enterScene("GameCity", {{"Currentlevelcity", 17}});  // 0:55 on the stand-alone countdown
  bp::test::step(*e, 60 * 50, kDt);
  ParkingManager* manager = e->findWithTag("Manager")->getComponent<ParkingManager>();
  EXPECT_FALSE(manager->lost());
  bp::test::step(*e, 60 * 6, kDt);
  EXPECT_TRUE(manager->lost());
  EXPECT_TRUE(e->scene().findByPath("HUD/FailPanel")->activeSelf());
  EXPECT_EQ(shownText(*e, "HUD/Clock/Time"), "0:00");
}

TEST(GameCityScene, DifficultyRisesFromTenToTen) {
  const nlohmann::json& levels = city()["levels"];
  const std::vector<double> blocks = demandByBlock(levels, 10);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_LT(blocks[0], blocks[1]);
  EXPECT_LT(blocks[1], blocks[2]);
  // no clock at first; the last ten all on one
  for (int i = 0; i < 5; ++i) EXPECT_EQ(timeBudget(levels[i]), 0) << i;
  for (int i = 20; i < 30; ++i) EXPECT_GT(timeBudget(levels[i]), 0) << i;
}

TEST(GameCityScene, EveryLevelPlayedGoesToTheVehicleShop) {
  auto e = enterScene("GameCity", {{"Currentlevelcity", 30}});
  bp::test::step(*e, 3, kDt);
  EXPECT_EQ(e->scene().name(), "CarSelection");
}

}  // namespace

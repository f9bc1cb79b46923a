// Every level can be won: the level's vehicle, driven by a waypoint follower from the level's
// start point, stands in the bay for a second with no hit and inside the time limit.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/level_selection.h"
#include "game/level/success.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

class LevelWin : public ::testing::TestWithParam<int> {};

TEST_P(LevelWin, DrivenIntoTheBayWithoutAHitInTime) {
  const int level = GetParam();
  ASSERT_LT(level, static_cast<int>(description()["levels"].size())) << "the description lost a level";
  const nlohmann::json& desc = description()["levels"][level];
  const int car = desc["drive"]["vehicle"];
  // Picked in the parking grid, which sets its run-wide flag; cleared again afterwards.
  LevelSelection::levelParking = true;
  struct Clear {
    ~Clear() { LevelSelection::levelParking = false; }
  } clear;
  auto e = enterGamePlay(level, car);
  bp::test::step(*e, 1, kDt);
  SceneObject* vehicle = e->findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  ASSERT_EQ(vehicle->name(), kVehicles[car]);
  expectCleanWin(driveLevel(*e, desc, car >= 3), desc, "level " + std::to_string(level + 1));

  // "GamePlay" plays in parking mode: the win points "Currentlevel" at the next level, and the
  // win panel's Continue starts it.
  EXPECT_EQ(e->service<Store>()->getInt("Currentlevel"), level + 1);
  if (level == 0) {
    bp::test::step(*e, 60, kDt);
    Success* panel = nullptr;
    for (auto& o : e->scene().objects())
      if (auto* s = o->getComponent<Success>()) panel = s;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(AdManager::_Instance, nullptr);
    AdManager::_Instance->instantClose = true;  // the house ad would hold the next level's start
    panel->Continue();
    bp::test::step(*e, 3, kDt);
    SceneObject* level2 = e->scene().findByPath("Levels/Level2");
    ASSERT_NE(level2, nullptr);
    EXPECT_TRUE(level2->activeSelf());
    EXPECT_FALSE(e->scene().findByPath("Levels/Level1")->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWin, ::testing::Range(0, 20),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace

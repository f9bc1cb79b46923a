// Every level can be won: the level's vehicle, driven by a waypoint follower from the level's
// start point, stands in the bay for a second with no hit and inside the time limit.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/level/parking_level.h"
#include "game/level/success.h"
#include "game/vehicle/car_controller.h"
#include "tests/game/gameplay/autopilot.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;
using namespace gameplay_test;

namespace {

constexpr double kDt = 1.0 / 60.0;

class LevelWin : public ::testing::TestWithParam<int> {};

TEST_P(LevelWin, DrivenIntoTheBayWithoutAHitInTime) {
  const int level = GetParam();
  ASSERT_LT(level, static_cast<int>(description()["levels"].size())) << "the description lost a level";
  const nlohmann::json& desc = description()["levels"][level];
  const int car = desc["drive"]["vehicle"];
  auto e = enterGamePlay(level, car);
  bp::test::step(*e, 30, kDt);  // the controller has placed the vehicle; the input would find it now
  SceneObject* vehicle = e->findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  ASSERT_EQ(vehicle->name(), kVehicles[car]);
  CarController* controller = vehicle->getComponent<CarController>();
  ParkingManager* manager = e->findWithTag("Manager")->getComponent<ParkingManager>();
  ASSERT_NE(manager, nullptr);

  std::vector<Waypoint> path = levelPath(desc, *controller);
  Autopilot pilot(*controller, path, car >= 3);

  const int limit = 60 * 120;
  int frames = 0;
  for (; frames < limit && !manager->FinisheD && !manager->destroyPending() && !manager->lost(); ++frames) {
    if (!pilot.finished()) pilot.drive();
    else controller->Move(0, 0, 0, 1);
    e->frame(kDt);
  }
  const Vec3 p = vehicle->transform().position();
  EXPECT_TRUE(manager->FinisheD) << "level " << level + 1 << " not won after " << frames / 60.0 << " s; vehicle at "
                                 << p.x << ", " << p.z << " yaw " << vehicle->transform().eulerAngles().y << " pilot done " << pilot.finished()
                                 << " hits " << manager->CollisionCount << " front " << manager->tFront << " back " << manager->tBack;
  EXPECT_EQ(manager->CollisionCount, 0);
  if (desc.contains("time")) {
    const float budget = desc["time"][1].get<float>() + 59.0f * desc["time"][0].get<float>();
    EXPECT_LT(frames / 60.0f, budget) << "level " << level + 1;
  }
  std::printf("level %d ended after %.1f s\n", level + 1, frames / 60.0);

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

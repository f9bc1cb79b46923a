// The bus levels of the per-vehicle-type list, by day ("MainLevel") and by night
// ("MainLevelNight"): the loaders build the stored level with the stored bus at its start, every
// level is won by the autopilot with no hit and in time, a win keeps the bus family's keys, and at
// night the sky is the night sky and the head lights and street lamps are on.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/level/collision_item.h"
#include "game/level/parking_level.h"
#include "game/level/success.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/level_loader.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

const nlohmann::json& busLevels() { return descriptionOf("mainlevel.json"); }
const char* const kBuses[] = {"Bus0", "Bus1"};

struct Run {
  int level;
  bool night;
};

std::unique_ptr<Engine> enterBusLevel(int level, int bus, bool night) {
  return enterScene(night ? "MainLevelNight" : "MainLevel",
                    {{"BusLevelID", level}, {"BusID", bus}, {"BusLevelNum", level + 1}, {"NightMode", night ? 3 : 0}});
}

class BusLevelWin : public ::testing::TestWithParam<Run> {};

TEST_P(BusLevelWin, DrivenIntoTheBayWithoutAHitInTime) {
  const auto [level, night] = GetParam();
  ASSERT_LT(level, static_cast<int>(busLevels()["levels"].size())) << "the description lost a level";
  const nlohmann::json& desc = busLevels()["levels"][level];
  const int bus = desc["drive"]["vehicle"];
  auto e = enterBusLevel(level, bus, night);
  bp::test::step(*e, 1, kDt);
  // The loaders showed this level only and made the stored bus at its start point.
  SceneObject* vehicle = e->findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->name(), std::string(kBuses[bus]) + "(Clone)");
  EXPECT_NEAR(vehicle->transform().position().x, desc["start"][0].get<float>(), 0.2f);
  EXPECT_NEAR(vehicle->transform().position().z, desc["start"][1].get<float>(), 0.2f);
  const int count = static_cast<int>(busLevels()["levels"].size());
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(e->scene().findByPath("Levels/Level" + std::to_string(i + 1))->activeSelf(), i == level) << i;

  const std::string name = std::string(night ? "night" : "day") + " bus level " + std::to_string(level + 1);
  expectCleanWin(driveLevel(*e, desc, true), desc, name);

  // The win kept the bus family's keys: the next level unlocked, the best time recorded for a
  // level on the clock.
  Store& store = *e->service<Store>();
  EXPECT_EQ(store.getInt("BusLevelNum"), level + 2);
  EXPECT_EQ(store.getInt("CarLevelNum"), 0);
  if (desc.contains("time")) {
    EXPECT_GT(store.getFloat("BusMinutes" + std::to_string(level)) * 60 + store.getFloat("BusSeconds" + std::to_string(level)), 0.0f);
  }
  EXPECT_EQ(store.getInt("BusLevelID"), level);
}

std::vector<Run> runs() {
  std::vector<Run> r;
  for (int night = 0; night < 2; ++night)
    for (int i = 0; i < 12; ++i) r.push_back({i, night == 1});
  return r;
}

INSTANTIATE_TEST_SUITE_P(Bus, BusLevelWin, ::testing::ValuesIn(runs()), [](const auto& info) {
  return std::string(info.param.night ? "Night" : "Day") + "Level" + std::to_string(info.param.level + 1);
});

TEST(BusLevelScenes, HoldAtLeastTenBusLevelsAndLoadClean) {
  EXPECT_GE(busLevels()["levels"].size(), 10u);
  for (const char* scene : {"MainLevel", "MainLevelNight"}) {
    SCOPED_TRACE(scene);
    auto e = enterScene(scene, {{"BusLevelID", 2}, {"BusID", 1}});
    bp::test::step(*e, 60, kDt);
    EXPECT_EQ(e->scene().name(), scene);
    for (const std::string& line : e->log().lines()) {
      EXPECT_EQ(line.find("failed"), std::string::npos) << line;
      EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
      EXPECT_EQ(line.find("unknown"), std::string::npos) << line;
      EXPECT_EQ(line.find("Please"), std::string::npos) << line;
    }
    SceneObject* levels = e->scene().find("Levels");
    ASSERT_NE(levels, nullptr);
    LevelLoader* loader = levels->getComponent<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->Levels.size(), busLevels()["levels"].size());
    EXPECT_EQ(loader->Cars.size(), 2u);
    EXPECT_EQ(e->findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(e->findAllWithTag("Manager").size(), 1u);
    // Every manager keeps the bus keys, and the win panel's Continue moves the bus level on.
    for (size_t i = 0; i < loader->Levels.size(); ++i) {
      SceneObject* m = e->scene().findByPath("Levels/Level" + std::to_string(i + 1) + "/Manager");
      ASSERT_NE(m, nullptr);
      ASSERT_NE(m->getComponent<ParkingManager>(), nullptr);
      EXPECT_EQ(m->getComponent<ParkingManager>()->vType, VehicleType::Bus);
    }
    Success* panel = controller<Success>(*e);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->vehicleType, VehicleType::Bus);
  }
}

TEST(BusLevelScenes, DifficultyRises) {
  const std::vector<double> blocks = demandByBlock(busLevels()["levels"], 4);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_LT(blocks[0], blocks[1]);
  EXPECT_LT(blocks[1], blocks[2]);
}

TEST(BusLevelScenes, EveryObstacleOfTheSettingCountsForTheShownLevel) {
  // The fences and walls of the depot start with the level already shown, so they find its
  // manager (an obstacle that found none would let the bus through them uncounted).
  for (const char* scene : {"MainLevel", "GameCity"}) {
    SCOPED_TRACE(scene);
    auto e = enterScene(scene, {{"BusLevelID", 4}, {"Currentlevelcity", 4}});
    bp::test::step(*e, 5, kDt);
    ParkingManager* shown = e->findWithTag("Manager")->getComponent<ParkingManager>();
    SceneObject* world = e->scene().find("World");
    ASSERT_NE(world, nullptr);
    const auto obstacles = world->getComponentsInChildren<CollisionItem>();
    EXPECT_FALSE(obstacles.empty());
    for (CollisionItem* o : obstacles) EXPECT_EQ(o->triggerManager.get(), shown) << o->gameObject().name();
  }
}

TEST(BusLevelScenes, WinPanelContinuePlaysTheNextBusLevel) {
  auto e = enterBusLevel(0, 0, false);
  const nlohmann::json& desc = busLevels()["levels"][0];
  ASSERT_TRUE(driveLevel(*e, desc, true).won);
  bp::test::step(*e, 30, kDt);
  ASSERT_NE(AdManager::_Instance, nullptr);
  AdManager::_Instance->instantClose = true;  // the house ad would hold the next level's start
  controller<Success>(*e)->Continue();
  bp::test::step(*e, 3, kDt);
  EXPECT_EQ(e->scene().name(), "MainLevel");
  EXPECT_EQ(e->service<Store>()->getInt("BusLevelID"), 1);
  EXPECT_TRUE(e->scene().findByPath("Levels/Level2")->activeSelf());
  EXPECT_FALSE(e->scene().findByPath("Levels/Level1")->activeSelf());
  SceneObject* vehicle = e->findWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_NEAR(vehicle->transform().position().z, busLevels()["levels"][1]["start"][1].get<float>(), 0.5f);
}

TEST(BusLevelScenes, NightHasANightSkyLitLampsAndHeadLights) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    auto e = enterBusLevel(0, 0, night);
    bp::test::step(*e, 3, kDt);
    RenderSettings* look = RenderSettings::of(*e);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->skybox(), nullptr);
    EXPECT_EQ(look->skybox()->name, night ? "materials/sky_night.json" : "materials/sky_day.json");
    // the lamp posts of the setting
    SceneObject* world = e->scene().find("World");
    ASSERT_NE(world, nullptr);
    int lamps = 0, lit = 0;
    for (Light* l : world->getComponentsInChildren<Light>(true)) {
      ++lamps;
      lit += l->isActiveAndEnabled() ? 1 : 0;
    }
    EXPECT_GT(lamps, 8);
    EXPECT_EQ(lit, night ? lamps : 0);
    // the bus's head lights follow "NightMode"
    CarController* car = e->findWithTag("Player")->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->nightLights.get(), nullptr);
    EXPECT_EQ(car->nightLights->activeInHierarchy(), night);
  }
}

}  // namespace

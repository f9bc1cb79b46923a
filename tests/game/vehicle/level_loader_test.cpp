// LevelLoader shows the stored level; the CarLoader inside it creates the stored vehicle at the
// level's start point, where it settles on its wheels and can be driven.

#include <optional>

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/vehicle/level_loader.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;

namespace {

// Two levels, each with its start point; neither is active until LevelLoader picks one.
const char* kLevels = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
  {"name": "Levels", "components": [{"type": "LevelLoader", "Levels": ["Levels/L0", "Levels/L1"],
                                     "Cars": ["TestCar", "Car0"]}],
   "children": [
    {"name": "L0", "active": false, "children": [
      {"name": "Start", "position": [10, 0.02, -20], "components": [{"type": "CarLoader"}]}]},
    {"name": "L1", "active": false, "children": [
      {"name": "Props", "children": [
        {"name": "Start", "position": [-30, 0.02, 40], "rotation": [0, 90, 0], "components": [{"type": "CarLoader"}]}]}]}]}]})";

struct LoadCase {
  const char* name;
  std::optional<int> level, car;
  int shownLevel;    // -1: none
  const char* body;  // name of the created vehicle's first child; null: no vehicle
  Vec3 start;
  float heading;
};

class Loaders : public ::testing::TestWithParam<LoadCase> {};

}  // namespace

TEST_P(Loaders, ShowTheStoredLevelAndPlaceTheStoredVehicleAtItsStart) {
  const LoadCase& c = GetParam();
  auto engine = test::makeEngine();
  Store& store = *engine->service<Store>();
  store.deleteKey("BusLevelID");
  store.deleteKey("BusID");
  if (c.level) store.setInt("BusLevelID", *c.level);
  if (c.car) store.setInt("BusID", *c.car);
  test::loadScene(*engine, kLevels);
  test::step(*engine);

  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(engine->scene().findByPath("Levels/L" + std::to_string(i))->activeSelf(), i == c.shownLevel);
  const auto players = engine->findAllWithTag("Player");
  if (!c.body) {
    EXPECT_TRUE(players.empty());
    return;
  }
  ASSERT_EQ(players.size(), 1u);
  SceneObject* car = players[0];
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_NE(car->transform().find(c.body), nullptr) << "the chosen vehicle";
  EXPECT_LT(glm::length(car->transform().position() - c.start), 0.05f);
  EXPECT_NEAR(wrapAngle180(quatToEuler(car->transform().rotation()).y), c.heading, 0.01f);

  // It lands on its wheels at the start point and drives off the way it faces.
  CarController* cc = car->getComponent<CarController>();
  test::step(*engine, 60);
  for (auto& w : cc->Wheel_Colliders) EXPECT_TRUE(w->isGrounded());
  const Vec3 rest = car->transform().position();
  EXPECT_LT(glm::length(Vec2(rest.x, rest.z) - Vec2(c.start.x, c.start.z)), 0.1f);
  for (int i = 0; i < 90; ++i) {
    cc->Move(0, 1, 0, 0);
    engine->frame(1.0 / 60.0);
  }
  const Vec3 moved = car->transform().position() - rest;
  EXPECT_GT(glm::dot(moved, cc->transform().forward()), 2.0f);
  EXPECT_NEAR(glm::dot(glm::normalize(moved), angleAxis(c.heading, kUp) * kForward), 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, Loaders,
    ::testing::Values(LoadCase{"FirstLevelFirstCar", 0, 0, 0, "COM", {10, 0.02f, -20}, 0},
                      LoadCase{"SecondLevelSecondCar", 1, 1, 1, "Body", {-30, 0.02f, 40}, 90},
                      LoadCase{"NothingStored", std::nullopt, std::nullopt, 0, "COM", {10, 0.02f, -20}, 0},
                      LoadCase{"LevelOutOfRange", 5, 0, -1, nullptr, {}, 0},
                      LoadCase{"CarOutOfRange", 1, 2, 1, nullptr, {}, 0},
                      LoadCase{"NegativeCar", 0, -1, 0, nullptr, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

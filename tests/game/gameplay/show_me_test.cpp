// "Show me": from the pause panel the autopilot drives every level of "GamePlay" and "GameCity"
// into its bay with the level's own vehicle, the player's controls switched off; the drive ends on
// the hold with "Your turn", and the store is as it was when the level had loaded.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/level/gama_city.h"
#include "game/level/gama_manager.h"
#include "game/level/parking_level.h"
#include "game/level/show_me.h"
#include "game/vehicle/car_input.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

// The store without the camera's reload toggle, which every load of a level flips.
nlohmann::json saved(Engine& e) {
  nlohmann::json j = e.service<Store>()->toJson();
  j.erase("Loaded");
  return j;
}

struct Case {
  const char* scene;
  const char* description;
  const char* levelKey;
  int level;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.scene << " level " << c.level + 1; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.scene) + "Level" + std::to_string(info.param.level + 1);
}

class ShowMeDrive : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ShowMe::forget(); }
  void TearDown() override { ShowMe::forget(); }
};

TEST_P(ShowMeDrive, ParksTheLevelsOwnVehicleAndWritesNothing) {
  const Case c = GetParam();
  const nlohmann::json& desc = descriptionOf(c.description)["levels"][c.level];
  const int levelVehicle = desc["drive"]["vehicle"];
  // The player drives another vehicle: the drive shown uses the level's own.
  const int chosen = levelVehicle == 1 ? 0 : 1;
  auto e = enterScene(c.scene, {{c.levelKey, c.level}, {"car", chosen}});
  test::step(*e, 40, kDt);
  ASSERT_NE(controller<ShowMe>(*e), nullptr);
  SceneObject* pauseButton = e->scene().findByPath("HUD/PausePanel/ShowMe");
  ASSERT_NE(pauseButton, nullptr);
  if (auto* gm = controller<GamaManager>(*e)) gm->AllButtonHandler_Function("pause");
  if (auto* gc = controller<GamaCity>(*e)) gc->AllButtonHandler_Function("pause");
  test::step(*e, 2, kDt);
  EXPECT_TRUE(pauseButton->activeInHierarchy());
  const nlohmann::json before = saved(*e);
  controller<ShowMe>(*e)->Watch();

  ShowMe* sm = nullptr;
  bool sawDriving = false;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    test::step(*e, 1, kDt);
    sm = controller<ShowMe>(*e);
    ASSERT_NE(sm, nullptr);
    if (sm->driving() && !sawDriving) {
      sawDriving = true;
      // The player's controls are hidden and their input switched off.
      EXPECT_FALSE(e->scene().findByPath("HUD/Controls")->activeSelf());
      EXPECT_FALSE(e->scene().find("HUD")->getComponent<CarInput>()->enabled());
      EXPECT_EQ(e->findWithTag("Player")->name(), kVehicles[levelVehicle]);
    }
    if (sm->shown()) break;
    SceneObject* m = e->findWithTag("Manager");
    if (sawDriving && (!m || m->getComponent<ParkingLevel>()->lost())) break;
  }
  ASSERT_TRUE(sawDriving);
  ASSERT_TRUE(sm->shown()) << "not parked";
  ParkingLevel* manager = e->findWithTag("Manager")->getComponent<ParkingLevel>();
  EXPECT_EQ(manager->CollisionCount, 0);
  EXPECT_TRUE(e->scene().findByPath("HUD/YourTurn")->activeInHierarchy());
  EXPECT_FALSE(e->scene().findByPath("HUD/WinPanel")->activeSelf());
  test::step(*e, 30, kDt);
  EXPECT_EQ(saved(*e), before) << "the drive shown wrote to the store";

  // "Your turn": the level again, with the player's vehicle and controls.
  sm->YourTurn();
  test::step(*e, 60, kDt);
  ASSERT_NE(controller<ShowMe>(*e), nullptr);
  EXPECT_FALSE(controller<ShowMe>(*e)->driving());
  EXPECT_EQ(e->findWithTag("Player")->name(), kVehicles[chosen]);
  EXPECT_TRUE(e->scene().findByPath("HUD/Controls")->activeSelf());
  EXPECT_TRUE(e->scene().find("HUD")->getComponent<CarInput>()->enabled());
}

std::vector<Case> allLevels() {
  std::vector<Case> out;
  for (int i = 0; i < 20; ++i) out.push_back({"GamePlay", "gameplay.json", "Currentlevel", i});
  for (int i = 0; i < 30; ++i) out.push_back({"GameCity", "gamecity.json", "Currentlevelcity", i});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShowMeDrive, ::testing::ValuesIn(allLevels()), caseName);

}  // namespace

namespace {

// Loses the level being played (its time runs out) and lets the panels see it.
void fail(Engine& e) {
  test::step(e, 40, kDt);
  e.findWithTag("Manager")->getComponent<ParkingLevel>()->TimeFailed();
  test::step(e, 2, kDt);
}

bool offered(Engine& e) { return e.scene().findByPath("HUD/FailPanel/ShowMe")->activeInHierarchy(); }

TEST(ShowMeOffer, OnTheFailPanelFromTheSecondFailureOfTheSameLevel) {
  ShowMe::forget();
  auto e = enterGamePlay(3, 0);
  fail(*e);
  EXPECT_TRUE(e->scene().findByPath("HUD/FailPanel")->activeSelf());
  EXPECT_FALSE(offered(*e)) << "offered after the first failure";
  // Retry: the same level fails again.
  controller<GamaManager>(*e)->AllButtonHandler_Function("restart");
  fail(*e);
  EXPECT_TRUE(offered(*e));
  EXPECT_EQ(controller<ShowMe>(*e)->failures(), 2);
  // Another level starts its own count.
  e->service<Store>()->setInt("Currentlevel", 4);
  controller<GamaManager>(*e)->AllButtonHandler_Function("restart");
  fail(*e);
  EXPECT_FALSE(offered(*e));
  EXPECT_EQ(controller<ShowMe>(*e)->failures(), 1);
  ShowMe::forget();
}

}  // namespace

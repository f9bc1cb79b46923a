// The generated "GamePlay" scene: it loads clean, builds the stored level with the chosen vehicle
// at that level's start point under that level's sky, and leaves for "CarSelection" once every
// level has been played.

#include <gtest/gtest.h>


#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;
using namespace gameplay_test;

namespace {

// Boots the generated scene headless through enterGamePlay, advances it in fixed steps of 1/60 s
// and then compares its objects, log lines and time scale with the level description. A fresh
// engine is built for each test, and for each case or button inside a loop, so no scene state
// carries over. Scene objects are looked up only after some frames have run. AdManager::_Instance
// is reached through the class rather than the engine, so the tests check it once the scene has
// stepped and set its instantClose before the first click.
constexpr double kDt = 1.0 / 60.0;

TEST(GamePlayScene, LoadsWithoutErrorsAndHoldsTwentyLevels) {
  auto e = enterGamePlay(0, 0);
  bp::test::step(*e, 60, kDt);
  // Sixty frames have run by now, so lines logged during the first second of play count as well as
  // those from loading. The match is a case-sensitive search anywhere in the line.
  for (const std::string& line : e->log().lines()) {
    EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    EXPECT_EQ(line.find("Please"), std::string::npos) << line;  // a camera slot left empty
    EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    EXPECT_EQ(line.find("magenta"), std::string::npos) << line;
  }
  SceneObject* levels = e->scene().find("Levels");
  ASSERT_NE(levels, nullptr);
  // The children are counted whether active or not: all 20 levels are in the scene although a
  // single one is switched on.
  ASSERT_EQ(levels->transform().childCount(), 20);
  EXPECT_EQ(description()["levels"].size(), 20u);
  // Only the active level's manager and bay are found by their tags.
  EXPECT_EQ(e->findAllWithTag("Manager").size(), 1u);
  EXPECT_EQ(e->findAllWithTag("ParkPlace").size(), 1u);
  EXPECT_EQ(e->findAllWithTag("Player").size(), 1u);
}

// Both are zero-based: level 4 is "Levels/Level5" and car 3 is kVehicles[3], "Bus0".
struct Case {
  int level, car;
};

TEST(GamePlayScene, ChosenVehicleStandsAtTheLevelsStartUnderItsSky) {
  // The rows take in the first and the last level and each kind of vehicle: Car0, Bus0, Truck0,
  // Bus1 and Truck1.
  for (const Case c : {Case{0, 0}, Case{4, 3}, Case{7, 5}, Case{12, 4}, Case{19, 6}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " car " + std::to_string(c.car));
    auto e = enterGamePlay(c.level, c.car);
    bp::test::step(*e, 2, kDt);
    const nlohmann::json& desc = description()["levels"][c.level];
    for (int i = 0; i < 20; ++i) {
      SceneObject* l = e->scene().findByPath("Levels/Level" + std::to_string(i + 1));
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->activeSelf(), i == c.level) << i;
    }
    SceneObject* vehicle = e->scene().findByPath("Vehicles/" + kVehicles[c.car]);
    ASSERT_TRUE(vehicle->activeInHierarchy());
    for (int v = 0; v < 7; ++v) EXPECT_EQ(e->scene().findByPath("Vehicles/" + kVehicles[v])->activeSelf(), v == c.car);
    const Vec3 p = vehicle->transform().position();
    // "start" holds x, z and yaw in that order, so index 1 is compared with z; the height is not
    // checked.
    EXPECT_NEAR(p.x, desc["start"][0].get<float>(), 0.1f);
    EXPECT_NEAR(p.z, desc["start"][1].get<float>(), 0.1f);
    const float yaw = vehicle->transform().eulerAngles().y;
    // The remainder folds whole turns away: a yaw of 359.5 against a start of -0.5 differs by 360,
    // which becomes 0. A plain subtraction would fail there.
    EXPECT_NEAR(std::remainder(yaw - desc["start"][2].get<float>(), 360.0f), 0.0f, 1.0f);
    EXPECT_TRUE(e->scene().findByPath("HUD/VehicleName/" + kVehicles[c.car])->activeSelf());
    RenderSettings* look = RenderSettings::of(*e);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->skybox(), nullptr);
    // The level gives a sky key, "day" when it has none, and the "skies" table of the description
    // turns that key into the material name.
    const std::string sky = description()["skies"][desc.value("sky", "day")];
    EXPECT_EQ(look->skybox()->name, sky);
  }
}

TEST(GamePlayScene, EveryLevelPlayedGoesToCarSelection) {
  // Levels are counted from 0 to 19, so a stored 20 is one past the last and leaves nothing to
  // build.
  auto e = enterGamePlay(20, 0);
  bp::test::step(*e, 3, kDt);
  EXPECT_EQ(e->scene().name(), "CarSelection");
}

TEST(GamePlayScene, PausePanelButtonsTakeTheMediumRectangleDownWhenTheyLeaveOrResume) {
  for (const char* button : {"Resume", "Restart", "Home"}) {
    SCOPED_TRACE(button);
    auto e = enterGamePlay(0, 0);
    bp::test::step(*e, 30, kDt);
    ASSERT_NE(AdManager::_Instance, nullptr) << "the scene brings the advertising service";
    AdManager::_Instance->instantClose = true;
    SceneObject* pause = e->scene().findByPath("HUD/Controls/Pause");
    ASSERT_NE(pause, nullptr);
    pause->getComponent<Button>()->click();
    bp::test::step(*e, 2, kDt);
    EXPECT_TRUE(AdManager::_Instance->mrecShowing());
    // Frames keep running at a time scale of 0, which is why the panel can still answer the next
    // click.
    EXPECT_EQ(e->time().timeScale(), 0.0f);
    SceneObject* b = e->scene().findByPath(std::string("HUD/PausePanel/") + button);
    ASSERT_NE(b, nullptr);
    b->getComponent<Button>()->click();
    bp::test::step(*e, 3, kDt);
    EXPECT_FALSE(AdManager::_Instance->mrecShowing());
    EXPECT_EQ(e->time().timeScale(), 1.0f);
  }
}

TEST(GamePlayScene, AMediumRectangleOnScreenNeverTakesTheTapsOfThePausePanel) {
  auto e = enterGamePlay(0, 0);
  bp::test::step(*e, 30, kDt);
  ASSERT_NE(AdManager::_Instance, nullptr);
  AdManager::_Instance->instantClose = true;
  e->scene().findByPath("HUD/Controls/Pause")->getComponent<Button>()->click();
  bp::test::step(*e, 2, kDt);
  ASSERT_TRUE(AdManager::_Instance->mrecShowing());
  // A real tap (pointer down and up) on the middle of the Resume button.
  const auto corners = e->scene().findByPath("HUD/PausePanel/Resume")->getComponent<RectTransform>()->worldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button. Unlike
  // click(), which calls the button directly, pointer events at this spot would go to whatever
  // lies on top.
  const Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  Input* input = e->service<Input>();
  input->mouseMove(centre);
  input->mouseButtonEvent(true, centre);
  // A frame runs between press and release, so the two reach the scene as separate events.
  bp::test::step(*e, 1, kDt);
  input->mouseButtonEvent(false, centre);
  bp::test::step(*e, 2, kDt);
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  EXPECT_FALSE(AdManager::_Instance->mrecShowing());
}

}  // namespace

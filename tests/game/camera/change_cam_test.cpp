/*
 * Checks that ChangeCam steps through four objects by switching them on and off, with no counter
 * to set up. CameraChanging looks for the first one showing, in the order main, cam1, cam2, cam3,
 * and shows the next one alone. The tests set the active flags, call it once or more and compare
 * the flags as a string.
 */
#include "game/camera/change_cam.h"

#include <gtest/gtest.h>

#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

constexpr const char* kRig = R"({"objects": [
  {"name": "Switch", "components": [{"type": "ChangeCam",
    "mainCam": "Main", "cam1": "C1", "cam2": "C2", "cam3": "C3"}]},
  {"name": "Main"}, {"name": "C1", "active": false},
  {"name": "C2", "active": false}, {"name": "C3", "active": false}]})";

class ChangeCamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, kRig);
    step(*engine);
    cc = engine->scene().find("Switch")->getComponent<ChangeCam>();
  }
  // Which of the four is showing, as a string such as "0100".
  std::string showing() const {
    std::string s;
    for (const char* n : {"Main", "C1", "C2", "C3"})
      s += engine->scene().findByPath(n)->activeSelf() ? '1' : '0';
    return s;
  }
  std::unique_ptr<Engine> engine;
  ChangeCam* cc = nullptr;
};

TEST_F(ChangeCamTest, CyclesThroughTheFourAndBackToTheMainCamera) {
  EXPECT_EQ(showing(), "1000");
  const char* expected[] = {"0100", "0010", "0001", "1000", "0100"};
  for (const char* e : expected) {
    cc->CameraChanging();
    EXPECT_EQ(showing(), e);
  }
}

TEST_F(ChangeCamTest, TheFirstShowingCameraDecidesWhenSeveralShow) {
  engine->scene().findByPath("C2")->setActive(true);  // Main and C2 both showing
  cc->CameraChanging();
  // Main comes first in the order, so C1 follows it, and C2 is switched off as well.
  EXPECT_EQ(showing(), "0100");
}

TEST_F(ChangeCamTest, NothingChangesWhenNoneIsShowing) {
  engine->scene().findByPath("Main")->setActive(false);
  cc->CameraChanging();
  EXPECT_EQ(showing(), "0000");
}

TEST_F(ChangeCamTest, AnUnassignedCameraIsPassedOver) {
  // Only the reference is cleared; the object C1 stays in the scene, hidden. From Main the step
  // goes straight on to C2.
  cc->cam1 = nullptr;
  cc->CameraChanging();
  EXPECT_EQ(showing(), "0010");
}

}  // namespace
}  // namespace bp::test

/*
 * Checks how GarageCamera glides between fixed viewpoints while facing its target. NextTarget,
 * GoTarget or the N key starts a glide towards camPosition[targetPosition], and each frame adds
 * frame time times cameraMoveSpeed to its progress until it reaches 1. Frames here last a quarter
 * of a second, so arrival can be checked to the exact frame. The camera starts at z -9, away from
 * viewpoint 0, so a glide to that viewpoint is visible too.
 */
#include "game/camera/garage_camera.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Four viewpoints around a vehicle at the origin; the camera starts where the scene put it.
constexpr const char* kGarage = R"({"objects": [
  {"name": "Car", "tag": "Player", "position": [0, 1, 0]},
  {"name": "Cam", "position": [0, 2, -9], "components": [{"type": "GarageCamera", "target": "Car",
    "camPosition": [[0, 2, -6], [6, 2, 0], [0, 3, 6], [-6, 2, 0]]}]}]})";

class GarageCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, kGarage);
    cam = engine->scene().find("Cam")->getComponent<GarageCamera>();
    step(*engine, 1, kDt);
  }
  // Holds the key for exactly one frame, which must advance by one viewpoint only.
  void pressN() {
    engine->service<Input>()->setKey(Key::N, true);
    step(*engine, 1, kDt);
    engine->service<Input>()->setKey(Key::N, false);
  }
  Vec3 position() const { return cam->transform().position(); }
  // Frames of a quarter second, so that the glide's progress adds up exactly.
  static constexpr double kDt = 0.25;
  std::unique_ptr<Engine> engine;
  GarageCamera* cam = nullptr;
};

TEST_F(GarageCameraTest, AGlideTakesOneOverTheRateSecondsAndEndsExactlyOnTheViewpoint) {
  struct Case {
    float rate;
    int frames;  // quarter seconds until it arrives
  };
  for (Case c : {Case{1, 4}, Case{2, 2}, Case{0.5f, 8}}) {
    SCOPED_TRACE(c.rate);
    // Starts over with a fresh engine, because the previous case left the camera on viewpoint 1.
    SetUp();
    cam->cameraMoveSpeed = c.rate;
    cam->NextTarget();  // the first step runs at once, with this frame's time
    EXPECT_EQ(cam->targetPosition, 1);
    const Vec3 start(0, 2, -9), end(6, 2, 0);
    EXPECT_NEAR(glm::distance(position(), glm::mix(start, end, std::min(1.0f, 0.25f * c.rate))), 0, 1e-4f);
    // NextTarget has already taken one step, so this stops one short of arrival. At rate 1 the
    // progress is 0.25 after the call, 0.75 here and 1 after the next frame; at rate 0.5 it is
    // 0.125, 0.875 and 1.
    step(*engine, c.frames - 2, kDt);
    EXPECT_GT(glm::distance(position(), end), 1e-3f);
    step(*engine, 1, kDt);
    EXPECT_EQ(position(), end);
    step(*engine, 3, kDt);
    EXPECT_EQ(position(), end);
  }
}

TEST_F(GarageCameraTest, NextTargetWrapsFromTheLastViewpointToTheFirst) {
  cam->targetPosition = 3;
  cam->NextTarget();
  EXPECT_EQ(cam->targetPosition, 0);
  step(*engine, 5, kDt);
  EXPECT_EQ(position(), Vec3(0, 2, -6));
}

TEST_F(GarageCameraTest, DeActivateTargetOnlyLeavesViewpointOne) {
  for (int from : {0, 2, 3}) {
    cam->targetPosition = from;
    const Vec3 before = position();
    cam->DeActivateTarget();
    // Long enough for a whole glide, so an unwanted one would show in the position.
    step(*engine, 5, kDt);
    EXPECT_EQ(cam->targetPosition, from);
    EXPECT_EQ(position(), before) << from;
  }
  cam->targetPosition = 1;
  cam->DeActivateTarget();
  step(*engine, 5, kDt);
  EXPECT_EQ(cam->targetPosition, 0);
  EXPECT_EQ(position(), Vec3(0, 2, -6));
}

TEST_F(GarageCameraTest, KeepsLookingAtTheTargetAndStepsOnTheNKey) {
  pressN();
  EXPECT_EQ(cam->targetPosition, 1);
  step(*engine, 6, kDt);
  const Vec3 forward = cam->transform().rotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(0, 1, 0) - position())), 1.0f, 1e-4f);

  // Without a target the camera neither turns nor answers the key.
  cam->SetTarget(nullptr);
  const Quat turned = cam->transform().rotation();
  pressN();
  EXPECT_EQ(cam->targetPosition, 1);
  EXPECT_EQ(cam->transform().rotation(), turned);
}

TEST_F(GarageCameraTest, GoTargetGlidesToTheCurrentViewpointWhateverTheNumber) {
  cam->targetPosition = 2;
  cam->GoTarget(0);
  step(*engine, 5, kDt);
  // The argument 0 neither changes the index nor picks the goal: the camera ends at (0, 3, 6),
  // viewpoint 2, and not at (0, 2, -6).
  EXPECT_EQ(cam->targetPosition, 2);
  EXPECT_EQ(position(), Vec3(0, 3, 6));
}

}  // namespace
}  // namespace bp::test

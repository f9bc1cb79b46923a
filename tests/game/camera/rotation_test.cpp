/*
 * Runs an orbiting camera in a small JSON scene and checks its angles, position and drag state
 * frame by frame. The fixture's helpers feed mouse events to the input service and step the engine
 * after each, since the component reacts during a frame. While nothing is dragged the yaw advances
 * by itself; a drag takes over until it is released or a second finger lands. The drag flag is
 * static, so it outlives an engine, and each test relies on a newly started component clearing it.
 */
#include "game/camera/rotation.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The car stands away from the origin so that an orbit that ignored the target's position would be
// noticed. The camera's initial pitch of 10 is where the orbit's y begins.
constexpr const char* kTurntable = R"({"objects": [
  {"name": "Car", "position": [1, 0, 2]},
  {"name": "Cam", "rotation": [10, 0, 0],
   "components": [{"type": "Rotation", "target": "Car", "distance": 6, "rotationSpeed": 10}]}]})";

class RotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, kTurntable);
    input = engine->service<Input>();
    cam = engine->scene().find("Cam");
    rot = cam->getComponent<Rotation>();
    // One frame lets the component start, so the tests read settled angles and a cleared drag
    // flag.
    step(*engine);
  }
  // The pointer is moved and a frame stepped before the button goes down, so the jump to p is not
  // taken for part of the drag.
  void press(Vec2 p) {
    input->mouseMove(p);
    step(*engine);
    input->mouseButtonEvent(true, p);
    step(*engine);
  }
  void moveMouse(Vec2 p) {
    input->mouseMove(p);
    step(*engine);
  }
  void release(Vec2 p) {
    input->mouseButtonEvent(false, p);
    step(*engine);
  }
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  SceneObject* cam = nullptr;
  Rotation* rot = nullptr;
};

TEST_F(RotationTest, TurnsByItselfAtItsSpeedAroundTheTarget) {
  const float x0 = rot->x;
  const int frames = 90;
  step(*engine, frames);
  // rotationSpeed × time × xSpeed × 0.02 = 10 × 250 × 0.02 = 50 degrees a second.
  EXPECT_NEAR(rot->x - x0, 50.0f * frames / 60.0f, 1e-3f);
  EXPECT_NEAR(rot->y, 10.0f, 1e-3f);
  // The orbit is an offset of 6 straight back, turned by pitch and yaw, then shifted to the target
  // at (1, 0, 2).
  const Vec3 expected = eulerToQuat({rot->y, rot->x, 0}) * Vec3(0, 0, -6) + Vec3(1, 0, 2);
  EXPECT_NEAR(glm::distance(cam->transform().position(), expected), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(rot->position, expected), 0.0f, 1e-4f);
}

TEST_F(RotationTest, WithoutATargetNothingMoves) {
  rot->target = nullptr;
  const Vec3 pos = cam->transform().position();
  const float x0 = rot->x;
  step(*engine, 30);
  EXPECT_EQ(rot->x, x0);
  EXPECT_EQ(cam->transform().position(), pos);
}

TEST_F(RotationTest, AMouseDragTurnsTheOrbitInsteadOfTheIdleTurn) {
  press({100, 100});
  EXPECT_FALSE(Rotation::isDrag);
  const float x0 = rot->x, y0 = rot->y;
  moveMouse({140, 120});
  EXPECT_TRUE(Rotation::isDrag);
  // "Mouse X" is 0.1 per pixel: 40 px × 0.1 × 250 × 0.02, and 20 px × 0.1 × 120 × 0.02 down.
  EXPECT_NEAR(rot->x - x0, 20.0f, 1e-3f);
  EXPECT_NEAR(rot->y - y0, -4.8f, 1e-3f);
  step(*engine, 10);  // held still: no idle turn while dragging
  EXPECT_NEAR(rot->x - x0, 20.0f, 1e-3f);
}

TEST_F(RotationTest, PitchStaysWithinItsLimits) {
  press({100, 100});
  // Moving up 1900 px would change the pitch by 1900 × 0.1 × 120 × 0.02 = 456 degrees downwards,
  // far past the limit, so the clamp decides the result. The next move overshoots the other end
  // likewise.
  moveMouse({100, 2000});
  EXPECT_FLOAT_EQ(rot->y, -20.0f);
  moveMouse({100, -4000});
  EXPECT_FLOAT_EQ(rot->y, 80.0f);
}

TEST_F(RotationTest, AReleaseAfterARealDragEndsItAFewHundredthsLater) {
  press({100, 100});
  moveMouse({140, 130});
  release({140, 130});
  EXPECT_FLOAT_EQ(rot->xMouseMoved, 40.0f);
  EXPECT_FLOAT_EQ(rot->yMouseMoved, 30.0f);
  EXPECT_TRUE(Rotation::isDrag);
  step(*engine, 3);  // 0.05 s
  EXPECT_FALSE(Rotation::isDrag);
  const float x0 = rot->x;
  step(*engine);
  EXPECT_GT(rot->x, x0);  // idle turning again
}

TEST_F(RotationTest, AReleaseAfterAShortDragEndsItAtOnce) {
  press({100, 100});
  moveMouse({140, 103});  // under 5 px on one axis
  EXPECT_TRUE(Rotation::isDrag);
  // The drag moved 40 px across but only 3 px up; one short axis is enough to end it without the
  // delay.
  release({140, 103});
  EXPECT_FALSE(Rotation::isDrag);
}

TEST(RotationDevice, TakesTheTouchScreenFlagFromTheInputWhenItStarts) {
  for (bool touch : {false, true}) {
    auto engine = makeEngine();
    engine->service<Input>()->setTouchScreen(touch);
    loadScene(*engine, kTurntable);
    step(*engine);
    EXPECT_EQ(engine->scene().find("Cam")->getComponent<Rotation>()->touchDevice, touch);
  }
}

TEST_F(RotationTest, OnATouchDeviceAFingerDragsAndASecondFingerStops) {
  rot->touchDevice = true;
  input->touchDown(1, {300, 300});
  step(*engine);
  const float x0 = rot->x;
  input->touchMove(1, {310, 300});
  step(*engine);
  EXPECT_TRUE(Rotation::isDrag);
  // Touch uses its own factor and takes the pixels directly: 10 × 250 × 0.008 = 20 degrees.
  EXPECT_NEAR(rot->x - x0, 10 * 250 * 0.008f, 1e-3f);
  input->touchDown(2, {600, 300});
  step(*engine);
  EXPECT_FALSE(Rotation::isDrag);
}

TEST_F(RotationTest, TheDragFlagIsSharedByEveryInstance) {
  press({100, 100});
  moveMouse({140, 130});
  auto& other = engine->scene().createObject("Other").addComponent<Rotation>();
  // The new component has not started yet, so it still reads the value set by the first one's
  // drag.
  EXPECT_TRUE(other.isDrag);
  // A new Rotation clears it when it starts.
  step(*engine);
  EXPECT_FALSE(Rotation::isDrag);
}

}  // namespace
}  // namespace bp::test

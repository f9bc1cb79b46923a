/*
 * Drives the orbit camera with simulated fingers and mouse wheel and checks its angles, distance
 * and pose. In CameraMove, x is the yaw and y the pitch, both in degrees. They are first read from
 * the object's rotation; a third of a second later the yaw is set to -15 and, outside the garage,
 * the player becomes the target. Input counts only while canDrag is set and the object has a
 * Camera, so most tests pass the start sequence and set canDrag first.
 */
#include "game/camera/camera_move.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

constexpr const char* kOrbit = R"({"objects": [
  {"name": "Car", "tag": "Player", "position": [3, 0, 4]},
  {"name": "Orbit", "tag": "Camera4", "position": [0, 2, -5], "rotation": [20, 30, 0],
   "components": [{"type": "Camera"}, {"type": "CameraMove", "pinchSpeed": 1}]}]})";

class CameraMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, kOrbit);
    input = engine->service<Input>();
    orbit = engine->scene().find("Orbit");
    cm = orbit->getComponent<CameraMove>();
  }
  void afterStartSequence() { step(*engine, 20); }  // a third of a second
  // Moves finger `id` by `delta` pixels and runs the frame that sees it.
  void drag(int id, Vec2 delta) {
    const Touch* t = input->touchById(id);
    ASSERT_NE(t, nullptr);
    // Relative to where the finger is now, so successive drags add up. The finger must already be
    // down, or there is no touch to move.
    input->touchMove(id, t->position + delta);
    step(*engine);
  }
  void expectOrbitPose() const {
    // Rebuilds the expected pose from the current angles: back from the car by distance along the
    // view direction, then up by yOffset. The 3 and 4 are the car's position in kOrbit and must
    // change with it.
    const Quat r = eulerToQuat({cm->y, cm->x, 0});
    const Vec3 wanted = r * Vec3(0, 0, -cm->distance) + Vec3(3, cm->yOffset, 4);
    EXPECT_NEAR(glm::distance(orbit->transform().position(), wanted), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(orbit->transform().rotation(), r)), 1.0f, 1e-5f);
  }
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  SceneObject* orbit = nullptr;
  CameraMove* cm = nullptr;
};

TEST_F(CameraMoveTest, StartsFromItsPoseThenTakesThePlayerAndTheNewYaw) {
  step(*engine);
  EXPECT_NEAR(cm->x, 30.0f, 1e-3f);
  EXPECT_NEAR(cm->y, 20.0f, 1e-3f);
  EXPECT_FALSE(cm->target);
  afterStartSequence();
  EXPECT_EQ(cm->target.get(), engine->scene().find("Car"));
  EXPECT_FLOAT_EQ(cm->x, -15.0f);
}

TEST(CameraMoveBody, FreezesTheRotationOfItsOwnBody) {
  auto engine = makeEngine();
  loadScene(*engine, R"({"objects": [{"name": "Orbit", "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "CameraMove"}]}]})");
  step(*engine);
  EXPECT_TRUE(engine->scene().find("Orbit")->getComponent<Rigidbody>()->freezeRotation());
}

TEST_F(CameraMoveTest, InTheGarageKeepsItsOwnTarget) {
  cm->isGarage = true;
  afterStartSequence();
  EXPECT_FALSE(cm->target);
  // The garage skips only the choice of target; the yaw is still reset.
  EXPECT_FLOAT_EQ(cm->x, -15.0f);
}

TEST_F(CameraMoveTest, WithoutCanDragTheCameraIsNotTouched) {
  afterStartSequence();
  const Vec3 pos = orbit->transform().position();
  const Quat rot = orbit->transform().rotation();
  input->touchDown(1, {100, 100});
  step(*engine);
  drag(1, {40, 30});
  input->mouseWheel(-0.5f);
  step(*engine, 5);
  EXPECT_EQ(orbit->transform().position(), pos);
  EXPECT_EQ(orbit->transform().rotation(), rot);
  EXPECT_FLOAT_EQ(cm->x, -15.0f);
  EXPECT_FLOAT_EQ(cm->distance, 1.5f);
}

TEST_F(CameraMoveTest, AnObjectWithoutACameraIsNotMoved) {
  afterStartSequence();
  // With dragging allowed, the removed Camera is the only thing left that can stop the movement.
  cm->canDrag = true;
  orbit->getComponent<Camera>()->destroy(*orbit->getComponent<Camera>());
  const Vec3 pos = orbit->transform().position();
  input->touchDown(1, {100, 100});
  step(*engine);
  drag(1, {40, 30});
  EXPECT_EQ(orbit->transform().position(), pos);
  EXPECT_FLOAT_EQ(cm->x, -15.0f);
}

TEST_F(CameraMoveTest, OneFingerTurnsTheOrbitAtOnceWithTheDefaultSpeed) {
  afterStartSequence();
  cm->canDrag = true;
  input->touchDown(1, {100, 100});
  step(*engine);
  drag(1, {10, 5});
  // 10 px give 35 degrees, so the yaw goes from -15 to 20. 5 px upwards take 7.5 from the pitch,
  // which goes from 20 to 12.5. Both stay inside the limits, so the speeds are seen unclamped.
  EXPECT_NEAR(cm->x, -15.0f + 10 * 175 * 0.02f, 1e-3f);
  EXPECT_NEAR(cm->y, 20.0f - 5 * 75 * 0.02f, 1e-3f);
  expectOrbitPose();  // cameraSpeed 5 places it at once
}

TEST_F(CameraMoveTest, StaysWithinItsAngleAndDistanceLimits) {
  afterStartSequence();
  cm->canDrag = true;
  input->touchDown(1, {500, 500});
  step(*engine);
  // Far beyond the limits on purpose: the yaw would reach 3485 and the pitch -1480, and they stop
  // at 140 and 10. The drag back overshoots the other ends, -90 and 80.
  drag(1, {1000, 1000});
  EXPECT_FLOAT_EQ(cm->x, 140.0f);
  EXPECT_FLOAT_EQ(cm->y, 10.0f);
  drag(1, {-3000, -3000});
  EXPECT_FLOAT_EQ(cm->x, -90.0f);
  EXPECT_FLOAT_EQ(cm->y, 80.0f);
  expectOrbitPose();

  input->mouseWheel(-0.9f);
  step(*engine);
  EXPECT_FLOAT_EQ(cm->distance, 0.5f);
  input->mouseWheel(5.0f);
  step(*engine);
  EXPECT_FLOAT_EQ(cm->distance, 1.5f);
}

TEST_F(CameraMoveTest, SpreadingTwoFingersZoomsOutAndPinchingZoomsIn) {
  afterStartSequence();
  cm->canDrag = true;
  cm->distance = 1.0f;
  input->touchDown(1, {400, 300});
  input->touchDown(2, {600, 300});
  step(*engine);
  // Sets the previous spread to the real one, 600 - 400, so that the change measured in the next
  // frame is exactly 20.
  cm->lastDist = 200;
  input->touchMove(1, {390, 300});
  input->touchMove(2, {610, 300});
  step(*engine);
  // The spread grew from 200 to 220; the two fingers moved 20 px apart.
  EXPECT_FLOAT_EQ(cm->curDist, 220.0f);
  // 20 px at pinchSpeed 1 add 2, so the distance stands at 3 for one frame before it is cut to
  // 1.5. Pinching back likewise gives -0.5 for a frame.
  EXPECT_FLOAT_EQ(cm->distance, 1.0f + 20 * 1.0f / 10);  // clamped only next frame
  step(*engine);
  EXPECT_FLOAT_EQ(cm->distance, 1.5f);
  input->touchMove(1, {400, 300});
  input->touchMove(2, {600, 300});
  step(*engine);
  EXPECT_FLOAT_EQ(cm->distance, 1.5f - 20 * 1.0f / 10);
}

}  // namespace
}  // namespace bp::test

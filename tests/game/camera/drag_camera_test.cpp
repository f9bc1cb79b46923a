/*
 * Follows the HUD switch from the toggle to the camera: Toggle calls EnableDrag on DragCamera,
 * which passes the value to canDrag of the CameraMove it found on the object tagged Camera4.
 * DragCamera looks that component up during its first frame, so a test must step once before using
 * the switch. The fixture does this in a small scene, where real finger movements show the effect;
 * the last test repeats the wiring in the two gameplay scenes.
 */
#include "game/camera/drag_camera.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/toggle.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The orbit camera of a vehicle and a HUD toggle bound to the switch, as in the gameplay scenes.
constexpr const char* kScene = R"({"objects": [
  {"name": "Car", "tag": "Player", "position": [0, 0, 0]},
  {"name": "Orbit", "tag": "Camera4", "position": [0, 2, -5],
   "components": [{"type": "Camera"}, {"type": "CameraMove", "distance": 6, "maxDistance": 6}]},
  {"name": "Switch", "components": [{"type": "DragCamera"}]},
  {"name": "Toggle", "components": [{"type": "Toggle", "onValueChanged": [
    {"target": "Switch", "component": "DragCamera", "op": "EnableDrag"}]}]}]})";

class DragCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, kScene);
    input = engine->service<Input>();
    orbit = engine->scene().find("Orbit");
    toggle = engine->scene().find("Toggle")->getComponent<Toggle>();
    step(*engine, 20);  // past the orbit camera's start sequence
  }
  // One finger dragged across the screen; returns the yaw it turned the orbit by.
  float dragTurns() {
    // Measured as a difference, so a call does not depend on the yaw left by an earlier one.
    const float before = orbit->getComponent<CameraMove>()->x;
    const Vec3 pos = orbit->transform().position();
    input->touchDown(1, {400, 300});
    step(*engine);
    // 40 px at the default speed are 40 * 175 * 0.02 = 140 degrees. From the starting yaw of -15
    // that ends at 125, still below the upper limit of 140.
    input->touchMove(1, {440, 300});
    step(*engine);
    // Lifts the finger so that the next call can put finger 1 down again.
    input->touchUp(1, {440, 300});
    step(*engine);
    const float turned = orbit->getComponent<CameraMove>()->x - before;
    // A drag that does not turn the orbit must not shift it either.
    if (turned == 0) {
      EXPECT_EQ(orbit->transform().position(), pos);
    }
    return turned;
  }
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  SceneObject* orbit = nullptr;
  Toggle* toggle = nullptr;
};

TEST_F(DragCameraTest, TheOrbitCameraIsDraggedOnlyWhileTheToggleIsOn) {
  EXPECT_FALSE(orbit->getComponent<CameraMove>()->canDrag);
  EXPECT_EQ(dragTurns(), 0.0f);
  // Switching off first makes the next line a real change, whatever state the toggle was loaded
  // in, so that its callback runs.
  toggle->setIsOn(false);
  toggle->setIsOn(true);
  EXPECT_TRUE(orbit->getComponent<CameraMove>()->canDrag);
  EXPECT_GT(dragTurns(), 0.0f);
  toggle->setIsOn(false);
  EXPECT_FALSE(orbit->getComponent<CameraMove>()->canDrag);
  EXPECT_EQ(dragTurns(), 0.0f);
}

TEST(DragCameraWithoutOrbit, SaysSoAndItsSwitchDoesNothing) {
  auto engine = makeEngine();
  loadScene(*engine, R"({"objects": [{"name": "Switch", "components": [{"type": "DragCamera"}]}]})");
  step(*engine, 2);
  auto* drag = engine->scene().find("Switch")->getComponent<DragCamera>();
  // Must return quietly with an empty cm; the log line is the only trace of the failed lookup.
  drag->EnableDrag(true);
  EXPECT_FALSE(drag->cm);
  EXPECT_TRUE(engine->log().contains("DragCamera: no CameraMove on an object tagged Camera4"));
}

TEST(DragCameraLookup, FindsTheOrbitAtTheEndOfItsFirstFrame) {
  auto engine = makeEngine();
  loadScene(*engine, kScene);
  auto* drag = engine->scene().find("Switch")->getComponent<DragCamera>();
  step(*engine);
  EXPECT_EQ(drag->cm.get(), engine->scene().find("Orbit")->getComponent<CameraMove>());
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

// The gameplay scenes: the HUD's orbit switch drives the orbit camera of the vehicle in play.
TEST(DragCameraInGameplay, TheHudSwitchTurnsDraggingOfTheVehiclesOrbitCameraOnAndOff) {
  for (const char* scene : {"GamePlay", "GameCity"}) {
    SCOPED_TRACE(scene);
    auto engine = makeEngine();
    engine->service<Store>()->setInt("Loaded", 3);  // the reloaded copy: no second load
    engine->service<Store>()->setInt("car", 1);
    ASSERT_TRUE(engine->scenes().loadNow(scene));
    // Half a second, which covers the orbit camera's start sequence of a third of a second.
    step(*engine, 30);
    SceneObject* orbit = engine->findWithTag("Camera4");
    ASSERT_NE(orbit, nullptr);
    auto* cm = orbit->getComponent<CameraMove>();
    ASSERT_NE(cm, nullptr);
    EXPECT_FALSE(cm->canDrag);
    auto* toggle = engine->scene().find("HUD/OrbitDrag")->getComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    // The switch starts off here, in step with canDrag, so switching it on is already a change.
    EXPECT_FALSE(toggle->isOn());
    toggle->setIsOn(true);
    EXPECT_TRUE(cm->canDrag);
    toggle->setIsOn(false);
    EXPECT_FALSE(cm->canDrag);
  }
}

}  // namespace
}  // namespace bp::test

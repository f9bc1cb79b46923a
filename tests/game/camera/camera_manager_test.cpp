/*
 * Checks how CameraManager collects the five gameplay cameras by tag and keeps one of them
 * enabled. The main camera is looked up at the start, the vehicle's four only when the start
 * sequence ends a third of a second later, and only then are the others switched off. The tests
 * therefore load a scene, optionally change it, pass the start sequence and compare the enabled
 * cameras as a string of five digits.
 */
#include "game/camera/camera_manager.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The five gameplay cameras, all enabled as a scene might leave them; the manager sits apart.
constexpr const char* kFiveCameras = R"({"objects": [
  {"name": "Rig", "components": [{"type": "CameraManager"}]},
  {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Car", "tag": "Player", "children": [
    {"name": "Dash", "tag": "Camera1", "components": [{"type": "Camera"}]},
    {"name": "Top", "tag": "Camera2", "components": [{"type": "Camera"}]},
    {"name": "Front", "tag": "Camera3", "components": [{"type": "Camera"}]},
    {"name": "Orbit", "tag": "Camera4", "components": [{"type": "Camera"}]}]}]})";

// The order matches the slots of Cams, so the digit at index CameraID is the camera that should be
// on.
const char* const kCameraPaths[] = {"Main", "Car/Dash", "Car/Top", "Car/Front", "Car/Orbit"};

class CameraManagerTest : public ::testing::Test {
 protected:
  // Runs no frame, so a test can still alter the scene before the manager starts.
  void load(const char* json) {
    engine = makeEngine();
    loadScene(*engine, json);
    manager = engine->scene().find("Rig")->getComponent<CameraManager>();
  }
  // Which cameras are enabled, as "10000" for the main camera alone.
  std::string enabled() const {
    std::string s;
    for (const char* p : kCameraPaths) {
      SceneObject* o = engine->scene().findByPath(p);
      // A camera that does not exist reads as '0', the same as a disabled one, which lets the test
      // with missing cameras use the same string.
      s += o && o->getComponent<Camera>()->enabled() ? '1' : '0';
    }
    return s;
  }
  void passStartSequence() { step(*engine, 20); }  // a third of a second
  std::unique_ptr<Engine> engine;
  CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, ShowsTheMainCameraAloneAThirdOfASecondAfterStart) {
  load(kFiveCameras);
  step(*engine, 10);
  EXPECT_EQ(enabled(), "11111");  // still as the scene placed them
  EXPECT_EQ(manager->Cams[0].get(), engine->scene().find("Main")->getComponent<Camera>());
  passStartSequence();
  EXPECT_EQ(enabled(), "10000");
  EXPECT_EQ(manager->CameraID, 0);
}

TEST_F(CameraManagerTest, NextCamStepsThroughAllFiveAndWrapsToTheFirst) {
  load(kFiveCameras);
  passStartSequence();
  // Five calls return to the main camera; the sixth shows that the cycle goes on, which leaves
  // CameraID at 1.
  const char* expected[] = {"01000", "00100", "00010", "00001", "10000", "01000"};
  for (const char* e : expected) {
    manager->NextCam();
    EXPECT_EQ(enabled(), e) << "CameraID " << manager->CameraID;
  }
  EXPECT_EQ(manager->CameraID, 1);
}

TEST_F(CameraManagerTest, NamesEachMissingCameraInTheLog) {
  load(R"({"objects": [
    {"name": "Rig", "components": [{"type": "CameraManager"}]},
    {"name": "Car", "tag": "Player", "children": [
      {"name": "Top", "tag": "Camera2", "components": [{"type": "Camera"}]}]}]})");
  step(*engine);
  EXPECT_EQ(engine->log().count("Please drag ManCamera prefab to scene"), 1);
  EXPECT_FALSE(engine->log().contains("Please add"));  // the vehicle's cameras are looked up later
  passStartSequence();
  EXPECT_EQ(engine->log().count("Please add dashboard camera to car"), 1);
  EXPECT_EQ(engine->log().count("Please add top view camera to car"), 0);
  EXPECT_EQ(engine->log().count("Please add front view camera to car"), 1);
  EXPECT_EQ(engine->log().count("Please add orbit view camera to car"), 1);
  // Still 1: the end of the start sequence does not report the main camera a second time.
  EXPECT_EQ(engine->log().count("Please drag ManCamera prefab to scene"), 1);
  // The switch passes over the empty slots instead of failing.
  EXPECT_EQ(enabled(), "00000");  // slot 0 is empty, so nothing shows yet
  // The first call moves to slot 1, which is empty, and the second to slot 2, where Top is. An
  // empty slot thus still takes up one call.
  manager->NextCam();
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 2);
  EXPECT_EQ(enabled(), "00100");
}

TEST_F(CameraManagerTest, AHiddenTaggedCameraIsNotFound) {
  load(kFiveCameras);
  // Early enough to matter, since the vehicle's cameras have not been looked up yet. The lookup by
  // tag passes over inactive objects, so slot 3 stays empty.
  engine->scene().findByPath("Car/Front")->setActive(false);
  passStartSequence();
  EXPECT_EQ(engine->log().count("Please add front view camera to car"), 1);
  EXPECT_FALSE(manager->Cams[3]);
}

}  // namespace
}  // namespace bp::test

/*
 * Checks the chase camera: how it reloads its scene once on entry, applies a saved render height,
 * and follows the tagged vehicle. The stored "Loaded" value links the first part to the rest: the
 * reload tests watch it change between 3 and 7, while the others set it to 3 beforehand so that
 * the scene under test is not loaded again. The following tests then step frames and compare the
 * camera's yaw and position with the vehicle's. Damping grows with speed, so a standing vehicle
 * can turn without swinging the camera.
 */
#include "game/camera/smooth_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {


// --- the "Loaded" toggle: every entry into the scene loads it once more ---

struct ReloadCase {
  int loadedBefore;  // -1: absent
  int sceneLoads;    // times the scene became active, the entry included
  const char* what;
};

class ChaseReload : public ::testing::TestWithParam<ReloadCase> {};

// Traced for an absent key: the first copy writes 3 and asks for a load, the second sees 3, writes
// 7 and stays, which makes two loads. A stored 7 takes the same path, while a stored 3 begins at
// its last step. Thirty frames leave room for a further load, which would show up in the count.
TEST_P(ChaseReload, LoadsTheSceneOnceMoreUnlessItIsTheReloadedCopy) {
  const ReloadCase c = GetParam();
  auto engine = makeEngine();
  if (c.loadedBefore >= 0) storeOf(*engine).setInt("Loaded", c.loadedBefore);
  ASSERT_TRUE(engine->scenes().loadNow("ChaseReload").ok);
  step(*engine, 30);
  EXPECT_EQ(engine->log().count("scene ChaseReload"), c.sceneLoads) << c.what;
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), 7) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Entries, ChaseReload,
                         ::testing::Values(ReloadCase{-1, 2, "first entry ever"},
                                           ReloadCase{7, 2, "entry after a finished one"},
                                           ReloadCase{3, 1, "the reloaded copy"}));

TEST(ChaseReloadToggle, AlternatesWithEveryEntry) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->scenes().loadNow("ChaseReload").ok);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), 0);  // nothing before the first frame
  step(*engine);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), 3);
  step(*engine);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), 7);
  // The next entry (from a menu, say) goes round once more.
  engine->scenes().load("ChaseReload");
  step(*engine, 3);
  // Two loads from the first entry and two from this one, since the 7 left behind starts the cycle
  // afresh.
  EXPECT_EQ(engine->log().count("scene ChaseReload"), 4);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), 7);
}

// --- the saved resolution preset ---

struct ResolutionCase {
  int saved;
  int renderHeight;  // 0: left alone
};

class ChaseResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ChaseResolution, TheThreePresetsSetTheRenderHeightAndNeverTheWindow) {
  const ResolutionCase c = GetParam();
  auto engine = makeEngine();
  storeOf(*engine).setInt("Loaded", 3);
  // Zero stands for no saved preset, so the key is then left unwritten.
  if (c.saved) storeOf(*engine).setInt("Resolution", c.saved);
  // A copy, not a reference: it has to keep the values from before the scene ran, while s below
  // reads the live screen.
  const Screen before = engine->screen();
  loadScene(*engine, R"({"objects": [{"name": "Cam",
    "components": [{"type": "Camera", "aspect": 0}, {"type": "SmoothFollow"}]}]})");
  step(*engine);
  const Screen& s = engine->screen();
  EXPECT_EQ(s.renderHeight, c.renderHeight) << c.saved;
  EXPECT_FALSE(s.resolutionRequested) << c.saved;
  EXPECT_EQ(s.width, before.width);
  EXPECT_EQ(s.height, before.height);
  EXPECT_EQ(s.fullScreen, before.fullScreen);
  // The camera keeps the window's shape: a forced 16:9 would stretch a wider window.
  EXPECT_FLOAT_EQ(engine->scene().find("Cam")->getComponent<Camera>()->aspect, 0.0f);
}

// The last case, 768, is saved but is not one of the presets, so the render height stays at 0.
INSTANTIATE_TEST_SUITE_P(Presets, ChaseResolution,
                         ::testing::Values(ResolutionCase{0, 0}, ResolutionCase{506, 506}, ResolutionCase{720, 720},
                                           ResolutionCase{1080, 1080},
                                           ResolutionCase{768, 0}));

// --- following the vehicle ---

constexpr const char* kChase = R"({"objects": [
  {"name": "Car", "tag": "Player",
   "components": [{"type": "Rigidbody", "useGravity": false, "drag": 0, "angularDrag": 0}]},
  {"name": "Cam", "position": [0, 5, -10], "components": [{"type": "SmoothFollow"}]}]})";

class ChaseFollow : public ::testing::Test {
 protected:
  // No frame is stepped here, so a test can still look at the camera before it has found its
  // target, or change the car first.
  void SetUp() override {
    engine = makeEngine();
    storeOf(*engine).setInt("Loaded", 3);
    loadScene(*engine, kChase);
    car = engine->scene().find("Car");
    cam = engine->scene().find("Cam");
    follow = cam->getComponent<SmoothFollow>();
  }
  std::unique_ptr<Engine> engine;
  SceneObject* car = nullptr;
  SceneObject* cam = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(ChaseFollow, FindsTheVehicleAndItsBodyAtTheEndOfTheFirstFrame) {
  EXPECT_FALSE(follow->target);
  step(*engine);
  EXPECT_EQ(follow->target.get(), car);
  EXPECT_EQ(follow->CarRigidBody.get(), car->getComponent<Rigidbody>());
}

TEST_F(ChaseFollow, AVehicleWithoutABodyIsNotFollowed) {
  car->getComponent<Rigidbody>()->destroy(*car->getComponent<Rigidbody>());
  step(*engine, 10);
  // The vehicle is found by its tag even so, but without a body there is no speed to follow by,
  // and the camera keeps its place.
  EXPECT_EQ(follow->target.get(), car);
  EXPECT_FALSE(follow->CarRigidBody);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 5, -10));
}

TEST_F(ChaseFollow, StaysWhereTheScenePlacedItWithoutATarget) {
  // The camera looks for the "Player" tag, so without it the car's name alone does not make it a
  // target.
  car->setTag("Untagged");
  step(*engine, 10);
  EXPECT_FALSE(follow->target);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 5, -10));
}

TEST_F(ChaseFollow, KeepsItsYawWhileTheVehicleTurnsOnTheSpot) {
  step(*engine);
  for (int i = 1; i <= 120; ++i) {
    // The car turns 120 degrees in all, one per frame, but its velocity stays zero. Damping is
    // therefore 0 and none of the turn reaches the camera.
    car->transform().setEulerAngles({0, static_cast<float>(i), 0});
    step(*engine);
  }
  EXPECT_FLOAT_EQ(follow->rotationDamping, 0.0f);
  EXPECT_NEAR(deltaAngle(cam->transform().eulerAngles().y, 0.0f), 0.0f, 1e-3f);
  // Still behind the look point at the same distance and height, looking at it.
  EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(0, 5, -10)), 0.0f, 1e-3f);
  // The dot product of two unit vectors is 1 when they point the same way, so this checks the aim
  // without comparing angles.
  const Vec3 toCar = glm::normalize(car->transform().position() - cam->transform().position());
  EXPECT_NEAR(glm::dot(cam->transform().forward(), toCar), 1.0f, 1e-4f);
}

// The yaw of a chase camera that starts facing +Z behind a vehicle heading +X at 15 m/s, after
// `seconds` at `fps` frames a second.
float chaseYawAfter(double seconds, int fps) {
  auto engine = makeEngine();
  engine->service<Store>()->setInt("Loaded", 3);
  loadScene(*engine, R"({"objects": [
    {"name": "Car", "tag": "Player", "rotation": [0, 90, 0], "components": [{"type": "Rigidbody",
      "useGravity": false, "drag": 0, "angularDrag": 0, "velocity": [15, 0, 0]}]},
    {"name": "Cam", "position": [0, 5, -10], "components": [{"type": "SmoothFollow"}]}]})");
  // Adding 0.5 rounds to the nearest frame instead of cutting off. The step length is 1 / fps, so
  // each frame rate covers the same simulated time: 0.5 s is 15 frames at 30 and 60 at 120.
  const int frames = static_cast<int>(seconds * fps + 0.5);
  step(*engine, frames, 1.0 / fps);
  return engine->scene().find("Cam")->transform().eulerAngles().y;
}

TEST(ChaseMoving, SwingsBehindTheVehicleAtMuchTheSameRateAtAnyFrameRate) {
  for (double seconds : {0.5, 2.0}) {
    const float at30 = chaseYawAfter(seconds, 30);
    const float at60 = chaseYawAfter(seconds, 60);
    const float at120 = chaseYawAfter(seconds, 120);
    EXPECT_NEAR(at30, at120, 2.0f) << seconds << " s";
    EXPECT_NEAR(at60, at120, 1.0f) << seconds << " s";
  }
  // Full damping (3 per second): about 20 degrees short after half a second, there after two.
  EXPECT_NEAR(chaseYawAfter(0.5, 60), 90.0f - 90.0f * std::exp(-1.5f), 3.0f);
  EXPECT_NEAR(chaseYawAfter(2.0, 60), 90.0f, 0.5f);
}

TEST_F(ChaseFollow, FollowsTheHeadingOnceTheVehicleMoves) {
  step(*engine);
  car->transform().setEulerAngles({0, 90, 0});
  step(*engine, 60);
  EXPECT_NEAR(deltaAngle(cam->transform().eulerAngles().y, 0.0f), 0.0f, 1e-3f);  // standing
  car->getComponent<Rigidbody>()->setVelocity({6, 0, 0});  // 6 m/s: damping 1.35
  step(*engine);
  EXPECT_NEAR(follow->rotationDamping, 1.35f, 1e-3f);
  // Four seconds at damping 1.35 leave 90 × exp(-5.4), about 0.4 degrees, which is just inside the
  // tolerance below. Fewer frames would fail it.
  step(*engine, 240);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 90.0f, 0.5f);
  // Behind the vehicle at its distance, at its height above the look point.
  const Vec3 carPos = car->transform().position();
  const Vec3 camPos = cam->transform().position();
  // The car heads along +X, so behind it means 10 less in x with the same z.
  EXPECT_NEAR(camPos.x, carPos.x - 10.0f, 0.2f);
  EXPECT_NEAR(camPos.y, carPos.y + 5.0f, 1e-2f);
  EXPECT_NEAR(camPos.z, carPos.z, 0.2f);
}

// Below the cap the rise is linear at 0.225 per m/s: 20/3 gives 1.5 and 40/3 gives 3. At 30 m/s
// the line would give 6.75, so that case shows the cap.
TEST(ChaseDamping, RisesWithSpeedUpToThreeAtFortyThirdsMetresPerSecond) {
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(0), 0.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(20.0f / 3.0f), 1.5f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(40.0f / 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(30), 3.0f);
}

}  // namespace
}  // namespace bp::test

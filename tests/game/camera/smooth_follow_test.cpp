#include "game/camera/smooth_follow.h"

#include <gtest/gtest.h>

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

TEST_P(ChaseReload, LoadsTheSceneOnceMoreUnlessItIsTheReloadedCopy) {
  const ReloadCase c = GetParam();
  auto engine = makeEngine();
  if (c.loadedBefore >= 0) storeOf(*engine).setInt("Loaded", c.loadedBefore);
  ASSERT_TRUE(engine->scenes().loadNow("ChaseReload").ok);
  step(*engine, 30);
  EXPECT_EQ(engine->log().count("scene ChaseReload"), c.sceneLoads) << c.what;
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), SmoothFollow::kLoadedDone) << c.what;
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
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), SmoothFollow::kLoadedReloaded);
  step(*engine);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), SmoothFollow::kLoadedDone);
  // The next entry (from a menu, say) goes round once more.
  engine->scenes().load("ChaseReload");
  step(*engine, 3);
  EXPECT_EQ(engine->log().count("scene ChaseReload"), 4);
  EXPECT_EQ(storeOf(*engine).getInt("Loaded", 0), SmoothFollow::kLoadedDone);
}

// --- the saved resolution preset ---

struct ResolutionCase {
  int saved;
  bool applied;
  int width, height;
};

class ChaseResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ChaseResolution, AppliesOnlyTheThreePresets) {
  const ResolutionCase c = GetParam();
  auto engine = makeEngine();
  storeOf(*engine).setInt("Loaded", SmoothFollow::kLoadedReloaded);
  if (c.saved) storeOf(*engine).setInt("Resolution", c.saved);
  loadScene(*engine, R"({"objects": [{"name": "Cam", "components": [{"type": "SmoothFollow"}]}]})");
  step(*engine);
  const Screen& s = engine->screen();
  EXPECT_EQ(s.resolutionRequested, c.applied) << c.saved;
  if (c.applied) {
    EXPECT_EQ(s.requestedWidth, c.width);
    EXPECT_EQ(s.requestedHeight, c.height);
    EXPECT_TRUE(s.requestedFullScreen);
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, ChaseResolution,
                         ::testing::Values(ResolutionCase{0, false, 0, 0},
                                           ResolutionCase{506, true, 900, 506},
                                           ResolutionCase{720, true, 1280, 720},
                                           ResolutionCase{1080, true, 1920, 1080},
                                           ResolutionCase{768, false, 0, 0}));

// --- following the vehicle ---

constexpr const char* kChase = R"({"objects": [
  {"name": "Car", "tag": "Player"},
  {"name": "Cam", "position": [0, 5, -10], "components": [{"type": "SmoothFollow"}]}]})";

class ChaseFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    storeOf(*engine).setInt("Loaded", SmoothFollow::kLoadedReloaded);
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

TEST_F(ChaseFollow, FindsTheVehicleAtTheEndOfTheFirstFrame) {
  EXPECT_FALSE(follow->target);
  step(*engine);
  EXPECT_EQ(follow->target.get(), car);
}

TEST_F(ChaseFollow, StaysWhereTheScenePlacedItWithoutATarget) {
  car->setTag("Untagged");
  step(*engine, 10);
  EXPECT_FALSE(follow->target);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 5, -10));
}

TEST_F(ChaseFollow, KeepsItsYawWhileTheVehicleTurnsOnTheSpot) {
  step(*engine);
  for (int i = 1; i <= 120; ++i) {
    car->transform().setEulerAngles({0, static_cast<float>(i), 0});
    step(*engine);
  }
  EXPECT_FLOAT_EQ(follow->rotationDamping, 0.0f);
  EXPECT_NEAR(deltaAngle(cam->transform().eulerAngles().y, 0.0f), 0.0f, 1e-3f);
  // Still behind the look point at the same distance and height, looking at it.
  EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(0, 5, -10)), 0.0f, 1e-3f);
  const Vec3 toCar = glm::normalize(car->transform().position() - cam->transform().position());
  EXPECT_NEAR(glm::dot(cam->transform().forward(), toCar), 1.0f, 1e-4f);
}

TEST(ChaseDamping, RisesWithSpeedUpToThreeAtFortyThirdsMetresPerSecond) {
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(0), 0.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(20.0f / 3.0f), 1.5f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(40.0f / 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::dampingForSpeed(30), 3.0f);
}

}  // namespace
}  // namespace bp::test

/*
 * Checks the components that keep turning a scene object about one of its own axes. The
 * parameterised fixture loads a single object in a tilted pose, remembers that pose, and later
 * measures the current pose against the remembered one turned by a given angle. Engine frames have
 * to run between loading and measuring, because the turn follows game time. A separate test covers
 * a crane whose scene gives no speed.
 */
#include "game/scenery/rotators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The turn about the object's own axis, after starting from a tilted pose.
struct RotatorCase {
  const char* name;
  const char* component;  // JSON of the component
  Vec3 axis;              // own axis it turns about
  float degreesPerSecond;
};

class RotatorTest : public ::testing::TestWithParam<RotatorCase> {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, std::string(R"({"objects": [{"name": "Spinner", "rotation": [10, 20, 30],
      "components": [)") + GetParam().component + "]}]}");
    spinner = engine->scene().find("Spinner");
    start = spinner->transform().localRotation();
  }
  // How far the pose is from `start` turned by `degrees` about the own axis (0 = the same).
  float offBy(float degrees) const {
    // Multiplying the turn on the right applies it in the object's own frame. With the factors
    // swapped it would be a turn about the parent's axis, which differs for a tilted start.
    const Quat expected = start * angleAxis(degrees, GetParam().axis);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    return 1.0f - std::abs(glm::dot(expected, spinner->transform().localRotation()));
  }
  std::unique_ptr<Engine> engine;
  SceneObject* spinner = nullptr;
  Quat start{1, 0, 0, 0};
};

TEST_P(RotatorTest, TurnsAtItsRateAboutItsOwnAxisOnGameTime) {
  step(*engine, 30, 1.0 / 60.0);
  step(*engine, 10, 1.0 / 20.0);  // frame rate changes: the angle follows game time alone
  const float seconds = engine->time().time();
  EXPECT_LT(offBy(GetParam().degreesPerSecond * seconds), 1e-6f);
  // Guards against a rotator that does nothing. The slowest case, 2.5 degrees in about a second,
  // still gives 1 - cos(1.25 degrees), about 2.4e-4.
  EXPECT_GT(offBy(0), 1e-4f);
}

TEST_P(RotatorTest, StandsStillWhileTheGameIsPaused) {
  step(*engine, 5);
  const Quat before = spinner->transform().localRotation();
  // Frames go on running at time scale 0, but game time stands still.
  engine->time().setTimeScale(0);
  step(*engine, 60);
  EXPECT_EQ(spinner->transform().localRotation(), before);
  engine->time().setTimeScale(1);
  step(*engine, 5);
  EXPECT_NE(spinner->transform().localRotation(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Scenery, RotatorTest,
    ::testing::Values(RotatorCase{"Crane", R"({"type": "CraneRotate", "speed": 15})", kUp, 15},
                      RotatorCase{"CraneBackwards", R"({"type": "CraneRotate", "speed": -40})", kUp, -40},
                      RotatorCase{"Sky", R"({"type": "SkyRotate", "speed": 2.5})", kForward, 2.5f},
                      RotatorCase{"Wind", R"({"type": "WindRotate"})", kRight, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CraneRotateTest, WithoutASpeedItStaysPut) {
  auto engine = makeEngine();
  loadScene(*engine, R"({"objects": [{"name": "Crane", "rotation": [0, 45, 0],
    "components": [{"type": "CraneRotate"}]}]})");
  SceneObject* crane = engine->scene().find("Crane");
  const Quat before = crane->transform().localRotation();
  step(*engine, 60);
  EXPECT_EQ(crane->transform().localRotation(), before);
}

}  // namespace
}  // namespace bp::test

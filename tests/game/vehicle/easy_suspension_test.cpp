// EasySuspension on a roster car: the wheels it tunes, and a body that then bounces at the chosen
// natural frequency.

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "game/vehicle/easy_suspension.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

namespace {

struct TuneCase {
  float omega, zeta;
  bool setDistance;
};
class SuspensionTuning : public ::testing::TestWithParam<TuneCase> {};

}  // namespace

TEST_P(SuspensionTuning, SetsEveryWheelFromFrequencyAndDamping) {
  const TuneCase& c = GetParam();
  Drive d;
  d.load(driveScene("Car0", R"("overrides": {".": {"EasySuspension": {"naturalFrequency": )" + std::to_string(c.omega) +
                                ", \"dampingRatio\": " + std::to_string(c.zeta) + ", \"setSuspensionDistance\": " +
                                (c.setDistance ? "true" : "false") + "}}}"));
  const float authored = d.wheel(0).suspensionDistance();
  d.settle(0.5f);
  const float comY = d.vehicle->transform().inverseTransformPoint(d.body().worldCenterOfMass()).y;
  for (int i = 0; i < 4; ++i) {
    WheelCollider& w = d.wheel(i);
    const float m = w.sprungMass();
    ASSERT_GT(m, 100) << "wheel " << i;
    const JointSpring& s = w.suspensionSpring();
    EXPECT_NEAR(s.spring, m * c.omega * c.omega, s.spring * 1e-5f) << "wheel " << i;
    EXPECT_NEAR(s.damper, 2 * c.zeta * m * c.omega, s.damper * 1e-4f + 1e-3f) << "wheel " << i;
    EXPECT_EQ(s.targetPosition, 0.5f) << "kept";
    const float wheelY = d.vehicle->transform().inverseTransformPoint(w.transform().position()).y;
    // The template keeps the default force shift of 0.03 m.
    EXPECT_NEAR(w.forceAppPointDistance(), w.radius() + comY - wheelY - 0.03f, 1e-5f);
    // m g / (p k) = g / (p ω²): the same travel for every wheel, whatever it carries.
    EXPECT_NEAR(w.suspensionDistance(), c.setDistance ? 9.81f / (0.5f * c.omega * c.omega) : authored, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, SuspensionTuning,
                         ::testing::Values(TuneCase{10, 0.8f, true}, TuneCase{7, 0.3f, true},
                                           TuneCase{10, 0.8f, false}));

// Pushed down and let go, a lightly damped car rings at ω·√(1 − ζ²).
TEST(EasySuspension, BodyBouncesAtTheNaturalFrequency) {
  const float omega = 8, zeta = 0.1f;
  Drive d;
  d.load(driveScene("Car0", R"("overrides": {".": {"EasySuspension": {"naturalFrequency": 8, "dampingRatio": 0.1}}})"));
  d.settle(2.0f);
  const float rest = d.body().worldCenterOfMass().y;
  d.body().setVelocity(Vec3(0, -0.4f, 0));
  std::vector<double> crossings;  // upward passes through the rest height
  float prev = 0;
  const double dt = 1.0 / 60.0;
  for (int i = 0; i < 60 * 3; ++i) {
    d.drive(static_cast<float>(dt), 0, 0, 0, 0);
    const float y = d.body().worldCenterOfMass().y - rest;
    if (prev < 0 && y >= 0) crossings.push_back((i + 1) * dt - y / (y - prev) * dt);
    prev = y;
  }
  ASSERT_GE(crossings.size(), 3u);
  const double period = (crossings[2] - crossings[0]) / 2;
  const double expected = 2 * std::numbers::pi / (omega * std::sqrt(1 - zeta * zeta));
  EXPECT_NEAR(period, expected, expected * 0.1);
}

TEST(EasySuspension, DefaultsAreTenRadiansPerSecondZeroPointEightAndThreeCentimetres) {
  const EasySuspension es;
  EXPECT_FLOAT_EQ(es.naturalFrequency, 10);
  EXPECT_FLOAT_EQ(es.dampingRatio, 0.8f);
  EXPECT_FLOAT_EQ(es.forceShift, 0.03f);
  EXPECT_TRUE(es.setSuspensionDistance);
}

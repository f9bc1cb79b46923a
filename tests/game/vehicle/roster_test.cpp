// The seven vehicles as shipped: each loads, settles on its wheels, and turns, accelerates and
// brakes within the range of its real class. Prints the figures kept in docs/vehicles.md.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/store/store.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

namespace {

struct Figures {
  float turningCircle = 0;  // m, kerb to kerb (path of the outer front wheel)
  float zeroTo30 = 0;       // s
  float brakeFrom30 = 0;    // m, handbrake
};

void load(Drive& d, const std::string& name) { d.load(driveScene(name)); }

float turningCircle(const std::string& name) {
  Drive d;
  load(d, name);
  d.settle(1.0f);
  // Full lock at walking pace; once the turn has settled (8 s), the outer front wheel's path over
  // one whole circle of the vehicle's heading, kerb to kerb.
  Vec3 lo(1e9f), hi(-1e9f);
  float heading = 0, turned = 0;
  for (int i = 0; i < 60 * 240 && turned < 360; ++i) {
    const float accel = d.speedKph() < 5.0f ? 0.6f : 0.0f;
    d.car->Move(1, accel, 0, 0);
    d.engine->frame(1.0 / 60.0);
    const float yaw = quatToEuler(d.body().rotation()).y;
    if (i < 60 * 8) {
      heading = yaw;
      continue;
    }
    turned += std::abs(deltaAngle(heading, yaw));
    heading = yaw;
    Vec3 p;
    Quat q;
    d.wheel(0).getWorldPose(p, q);  // front left: the outer wheel in a right turn
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  EXPECT_GE(turned, 360) << name << " did not come full circle";
  const float tyreHalfWidth = d.vehicle->transform().find("Wheels") ? 0.12f : 0.0f;
  return ((hi.x - lo.x) + (hi.z - lo.z)) / 2 + 2 * tyreHalfWidth;
}

float zeroTo30(const std::string& name) {
  Drive d;
  load(d, name);
  d.settle(1.0f);
  for (int i = 0; i < 60 * 30; ++i) {
    d.car->Move(0, 1, 0, 0);
    d.engine->frame(1.0 / 60.0);
    if (d.speedKph() >= 30) return (i + 1) / 60.0f;
  }
  return 99;
}

float brakeFrom30(const std::string& name) {
  Drive d;
  load(d, name);
  d.settle(1.0f);
  for (int i = 0; i < 60 * 30 && d.speedKph() < 30; ++i) {
    d.car->Move(0, 1, 0, 0);
    d.engine->frame(1.0 / 60.0);
  }
  const Vec3 start = d.body().position();
  for (int i = 0; i < 60 * 20 && d.speedKph() > 0.1f; ++i) {
    d.car->Move(0, 0, 0, 1);
    d.engine->frame(1.0 / 60.0);
  }
  return glm::length(d.body().position() - start);
}

struct Class {
  const char* name;
  float circleMin, circleMax, accelMax, brakeMax;
};

class Roster : public ::testing::TestWithParam<Class> {};

}  // namespace

TEST_P(Roster, DrivesLikeItsClass) {
  const Class& c = GetParam();
  Figures f;
  f.turningCircle = turningCircle(c.name);
  f.zeroTo30 = zeroTo30(c.name);
  f.brakeFrom30 = brakeFrom30(c.name);
  std::printf("| %s | %.1f m | %.1f s | %.1f m |\n", c.name, f.turningCircle, f.zeroTo30, f.brakeFrom30);
  EXPECT_GE(f.turningCircle, c.circleMin);
  EXPECT_LE(f.turningCircle, c.circleMax);
  EXPECT_LE(f.zeroTo30, c.accelMax);
  EXPECT_LE(f.brakeFrom30, c.brakeMax);
}

// Head lights are spot lights on the road ahead; brake lights start dark.
TEST_P(Roster, HeadLightsShineForwardAndBrakeLightsStartOff) {
  Drive d;
  d.engine->service<Store>()->setInt("NightMode", 3);
  load(d, GetParam().name);
  d.settle(0.1f);
  ASSERT_NE(d.car->nightLights.get(), nullptr);
  const auto heads = d.car->nightLights->getComponentsInChildren<Light>();
  ASSERT_EQ(heads.size(), 2u);
  const Vec3 ahead = d.vehicle->transform().forward();
  for (Light* l : heads) {
    EXPECT_EQ(l->type, LightType::Spot);
    const Vec3 dir = l->transform().forward();
    EXPECT_GT(glm::dot(dir, ahead), std::cos(glm::radians(10.0f)));
    EXPECT_LT(glm::dot(dir, d.vehicle->transform().up()), 0) << "dipped onto the road";
    EXPECT_GT(glm::dot(l->transform().position() - d.body().worldCenterOfMass(), ahead), 0.5f);
  }
  ASSERT_EQ(d.car->backLights.size(), 2u);
  for (auto& ref : d.car->backLights) {
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_EQ(ref->intensity, 0);
    EXPECT_LT(glm::dot(ref->transform().position() - d.body().worldCenterOfMass(), ahead), -0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, Roster,
                         ::testing::Values(Class{"Car0", 9, 12, 4, 12}, Class{"Car1", 10, 13, 4, 12},
                                           Class{"Car2", 10.5, 13.5, 4.5, 12}, Class{"Bus0", 19, 26, 9, 14},
                                           Class{"Bus1", 24, 25.5, 10, 14}, Class{"Truck0", 16, 19, 8, 14},
                                           Class{"Truck1", 12, 20, 10, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

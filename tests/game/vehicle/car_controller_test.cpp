// The drive model on a plain test car with real physics.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/vehicle/car_audio.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

TEST(CarController, CannotControlHoldsEveryWheelAndLeavesSteering) {
  Drive d;
  d.load(driveScene("TestCar", R"("overrides": {".": {"CarController": {"canControll": false}}})"));
  d.settle(0.2f);
  // Presets an angle that Move must not touch. If it steered, its input of 1 would replace the 7.
  for (int i = 0; i < 2; ++i) d.wheel(i).setSteerAngle(7);
  // Throttle, reverse and handbrake are all given at once, and none of them may get through to the
  // wheels.
  d.car->Move(1, 1, -1, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.wheel(i).motorTorque(), 0);
    EXPECT_EQ(d.wheel(i).brakeTorque(), 10000);
  }
  EXPECT_EQ(d.wheel(0).steerAngle(), 7);
  EXPECT_EQ(d.wheel(1).steerAngle(), 7);
}

struct DriveCase {
  const char* drive;
  // The engine's 1400 times the ratio 2 is 2800, shared by the driven wheels: 700 each for four,
  // 1400 each for two. Wheels 0 and 1 are the front pair.
  float expected[4];  // forward torque per wheel with accel 1, EngineTorque 1400, gear ratio 2
};

class DriveTypes : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveTypes, ForwardByDriveTypeAndReverseOnEveryWheelWithoutGearRatio) {
  const DriveCase& c = GetParam();
  Drive d;
  d.load(driveScene("TestCar", std::string(R"("overrides": {".": {"CarController": {"m_CarDriveType": ")") + c.drive +
                                   R"(", "ReverseTorque": 150, "gearRatio": [2, 2, 2, 2, 2]}}})"));
  d.settle(0.1f);
  // Set by hand right before Move, so the torque does not depend on what the settling frames left
  // behind.
  d.car->m_CurrentTorque = 1400;
  d.car->Move(0, 1, 0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.wheel(i).motorTorque(), c.expected[i]) << "wheel " << i;

  // Reverse is the third argument, as a negative number. Each wheel gets the full 150 whatever the
  // drive type, neither divided among them nor multiplied by the ratio 2.
  d.car->Move(0, 0, -1, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(d.wheel(i).motorTorque(), -150) << "wheel " << i;
    EXPECT_EQ(d.wheel(i).brakeTorque(), 0);
  }
  d.drive(1.0f, 0, 0, -1, 0);
  EXPECT_LT(glm::dot(d.body().velocity(), d.vehicle->transform().forward()), -0.3f) << "reverses";
}

INSTANTIATE_TEST_SUITE_P(Vehicle, DriveTypes,
                         ::testing::Values(DriveCase{"FourWheelDrive", {700, 700, 700, 700}},
                                           DriveCase{"FrontWheelDrive", {1400, 1400, 0, 0}},
                                           DriveCase{"RearWheelDrive", {0, 0, 1400, 1400}}));

TEST(CarController, NoInputRollsFreely) {
  Drive d;
  d.load(driveScene("TestCar"));
  d.settle(0.5f);
  d.drive(2.0f, 0, 1, 0, 0);
  const float before = d.speedKph();
  // Makes sure the car was really rolling, or the comparison after coasting would mean little.
  ASSERT_GT(before, 10);
  d.drive(1.0f, 0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.wheel(i).motorTorque(), 0);
    EXPECT_EQ(d.wheel(i).brakeTorque(), 0);
  }
  // With no input, a second of coasting may cost at most a tenth of the speed.
  EXPECT_GT(d.speedKph(), before * 0.9f);
}

TEST(CarController, HandbrakeStops) {
  Drive d;
  d.load(driveScene("TestCar"));
  d.settle(0.5f);
  d.drive(2.0f, 0, 1, 0, 0);
  d.drive(4.0f, 0, 0, 0, 1);
  // The handbrake locks the rear pair and leaves the front wheels unbraked.
  EXPECT_EQ(d.wheel(2).brakeTorque(), CarController::kLockedBrake);
  EXPECT_EQ(d.wheel(0).brakeTorque(), 0);
  EXPECT_LT(d.speedKph(), 0.5f);
}

struct CapCase {
  const char* unit;
  float top;
  // Units per metre a second, so dividing the top speed by it gives the cap in the physics' own
  // unit. 40 km/h is about 11.1 m/s.
  float factor;
};
class SpeedCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(SpeedCap, ScalesBackToExactlyTheCapInTheSameDirection) {
  const CapCase& c = GetParam();
  Drive d;
  d.load(driveScene("TestCar", std::string(R"("overrides": {".": {"CarController": {"m_SpeedType": ")") + c.unit +
                                   R"(", "m_Topspeed": )" + std::to_string(c.top) + "}}}"));
  d.settle(0.2f);
  // Includes some sideways and upward motion, because the cap scales the whole vector and not just
  // its forward part.
  const Vec3 dir = glm::normalize(Vec3(0.3f, 0.1f, 1.0f));
  const float cap = c.top / c.factor;
  d.body().setVelocity(dir * cap * 1.5f);
  // No frame runs between setting the velocity and reading it back, so the change comes from Move
  // alone, without gravity or friction mixed in.
  d.car->Move(0, 0, 0, 0);
  EXPECT_NEAR(glm::length(d.body().velocity()), cap, cap * 1e-5f);
  EXPECT_NEAR(glm::dot(glm::normalize(d.body().velocity()), dir), 1.0f, 1e-5f);

  // Below the cap the velocity must come through unchanged.
  d.body().setVelocity(dir * cap * 0.9f);
  d.car->Move(0, 0, 0, 0);
  EXPECT_FLOAT_EQ(glm::length(d.body().velocity()), cap * 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, SpeedCap,
                         ::testing::Values(CapCase{"MPH", 30, CarController::kMphPerMs},
                                           CapCase{"KPH", 40, CarController::kKphPerMs}));

TEST(CarController, SteerLimitShrinksWithSpeedButNeverBelowTheFloor) {
  Drive d;
  // The high top speed keeps the speed cap from cutting the 120 mph case down before the limit is
  // worked out.
  d.load(driveScene("TestCar", R"("overrides": {".": {"CarController": {"m_Topspeed": 400}}})"));
  d.settle(0.2f);
  const struct {
    float mph, limit;
  } cases[] = {{0, 25}, {30, 15}, {60, 5}, {75, 5}, {120, 5}};
  for (const auto& c : cases) {
    d.body().setVelocity(Vec3(0, 0, c.mph / CarController::kMphPerMs));
    d.car->Move(-1, 0, 0, 0);
    EXPECT_NEAR(d.car->MaximumSteerAngle, c.limit, 1e-3f) << c.mph << " mph";
    EXPECT_NEAR(d.wheel(0).steerAngle(), -c.limit, 1e-3f) << "steering never inverts";
  }
}

TEST(CarController, SteerHelperBendsVelocityOnlyWithEveryWheelDownAndSmallYawChanges) {
  Drive d;
  d.load(driveScene("TestCar", R"("position": [0, 0.02, 0], "rotation": [0, 0, 0])"));
  d.settle(1.0f);
  ASSERT_TRUE(d.wheel(0).isGrounded());
  // Read back rather than assumed, since Euler angles put a hair of left turn at just under 360.
  const float yaw = quatToEuler(d.body().rotation()).y;  // 0 or just below 360
  const Vec3 v(0, 0, 5);

  // A change of 4 degrees: half of it goes into the velocity (m_SteerHelper 0.5).
  d.body().setVelocity(v);
  // Places the last remembered yaw 4 degrees back, as if the body had turned that far since the
  // previous call.
  d.car->m_OldRotation = yaw - 4;
  d.car->SteerHelper();
  const Vec3 bent = d.body().velocity();
  EXPECT_NEAR(glm::degrees(std::atan2(bent.x, bent.z)), 2.0f, 0.01f);
  // The helper also stores the current yaw, ready for the next call.
  EXPECT_FLOAT_EQ(d.car->m_OldRotation, yaw);

  // Across the wrap the raw difference is about 359 degrees: nothing bends.
  d.body().setVelocity(v);
  // Picks the side that keeps the remembered angle a wrap away from the current one, whether the
  // yaw came out near 0 or near 360.
  d.car->m_OldRotation = yaw < 180 ? yaw + 359 : yaw - 359;
  d.car->SteerHelper();
  EXPECT_FLOAT_EQ(d.body().velocity().x, 0);
  // Although nothing was bent, the yaw is still brought up to date, so the next call sees a small
  // difference again.
  EXPECT_FLOAT_EQ(d.car->m_OldRotation, yaw);

  // A wheel in the air: nothing bends and the old yaw stays.
  d.vehicle->transform().setPosition(d.vehicle->transform().position() + Vec3(0, 5, 0));
  // The wheels need physics steps to notice that the ground is gone.
  bp::test::step(*d.engine, 3);
  ASSERT_FALSE(d.wheel(3).isGrounded());
  d.body().setVelocity(v);
  d.car->m_OldRotation = yaw - 4;
  d.car->SteerHelper();
  EXPECT_FLOAT_EQ(d.body().velocity().x, 0);
  EXPECT_FLOAT_EQ(d.car->m_OldRotation, yaw - 4);
}

TEST(CarController, GearsStayInRangeAndShiftsDipTheEngineSound) {
  Drive d;
  // A low top speed lets the car run through the gears within the 8 seconds.
  d.load(driveScene("TestCar", R"("overrides": {".": {"CarController": {"m_Topspeed": 40, "m_SpeedType": "KPH"}}})"));
  d.settle(0.3f);
  CarAudio* audio = d.vehicle->getComponent<CarAudio>();
  ASSERT_NE(audio, nullptr);
  bool sawUpDip = false, sawDownDip = false;
  int top = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    d.car->Move(0, 1, 0, 0);
    d.engine->frame(1.0 / 60.0);
    ASSERT_GE(d.car->m_GearNum, 0);
    ASSERT_LE(d.car->m_GearNum, CarController::NoOfGears - 1);
    top = std::max(top, d.car->m_GearNum);
    // The dip does not last, so it has to be looked for on each frame. The exact comparison needs
    // the volume to be set to this very number.
    if (audio->audioSource->volume == 0.3f) sawUpDip = true;
  }
  // Gears count from 0, so the fifth and highest one is 4.
  EXPECT_EQ(top, 4);
  EXPECT_TRUE(sawUpDip);
  for (int i = 0; i < 60 * 8; ++i) {
    d.car->Move(0, 0, 0, 1);
    d.engine->frame(1.0 / 60.0);
    ASSERT_GE(d.car->m_GearNum, 0);
    if (audio->audioSource->volume == 0.7f) sawDownDip = true;
  }
  EXPECT_EQ(d.car->m_GearNum, 0);
  EXPECT_TRUE(sawDownDip);
  // After the last downshift the volume has to be back at full.
  EXPECT_EQ(audio->audioSource->volume, 1.0f);
}

// Same drive at 30 and at 60 frames a second: the same speed, distance and heading.
TEST(CarController, FrameRateDoesNotChangeAccelerationOrTurning) {
  struct Result {
    float speed, distance, yaw;
  };
  // Builds a fresh car for each frame length, so nothing carries over between the two runs.
  auto run = [](double dt) {
    Drive d;
    d.load(driveScene("TestCar"));
    d.settle(0.5f);
    const Vec3 start = d.body().position();
    d.drive(2.0f, 0, 1, 0, 0, dt);
    Result r{};
    r.speed = d.speedKph();
    r.distance = glm::length(d.body().position() - start);
    d.drive(2.0f, 0.6f, 0.3f, 0, 0, dt);
    // Brought into the range around zero, so that headings just either side of north do not differ
    // by nearly 360.
    r.yaw = wrapAngle180(quatToEuler(d.body().rotation()).y);
    return r;
  };
  const Result a = run(1.0 / 30.0), b = run(1.0 / 60.0);
  EXPECT_GT(b.speed, 15);
  EXPECT_NEAR(a.speed, b.speed, b.speed * 0.03f);
  EXPECT_NEAR(a.distance, b.distance, b.distance * 0.03f);
  // A car that hardly turned would pass the comparison below without showing anything.
  EXPECT_GT(b.yaw, 20);
  EXPECT_NEAR(a.yaw, b.yaw, std::abs(b.yaw) * 0.05f);
}

TEST(CarController, GarageHoldsTheVehicleAndSilencesItsSound) {
  Drive d;
  // The second argument names the scene, and that name is what sets this load apart from a driving
  // one.
  d.load(driveScene("TestCar"), "Garage");
  d.settle(0.2f);
  EXPECT_FALSE(d.car->canControll);
  EXPECT_FALSE(d.vehicle->getComponent<CarAudio>()->enabled());
}

TEST(CarController, NightLightsFollowTheStoredNightMode) {
  for (int night : {0, 3}) {
    Drive d;
    // Stored before the scene loads, so the value is already there when the vehicle starts up.
    d.engine->service<Store>()->setInt("NightMode", night);
    // The test car's alarm object serves as the lights here, which gives the test something whose
    // active state it can read.
    d.load(driveScene("TestCar", R"("overrides": {".": {"CarController": {"nightLights": "Vehicle/Alarm"}}})"));
    d.settle(0.05f);
    EXPECT_EQ(d.vehicle->transform().find("Alarm")->gameObject().activeSelf(), night == 3);
  }
}

// Reverse has a top speed of its own: held in reverse on the flat for 15 s, each vehicle of the
// roster reaches about its reverse top speed and never passes it (not the forward top speed).
TEST(CarController, ReverseStopsAtItsOwnTopSpeed) {
  struct Case {
    const char* templ;
    float reverseKph;
  } cases[] = {{"Car0", 20}, {"Car1", 20}, {"Car2", 20}, {"Bus0", 12}, {"Bus1", 12}, {"Truck0", 12}, {"Truck1", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    Drive d;
    d.load(driveScene(c.templ));
    d.settle(0.5f);
    float fastest = 0;
    for (int i = 0; i < 15 * 60; ++i) {
      // Drives one frame at a time so that the peak is caught even if the speed overshoots briefly
      // and falls back.
      d.drive(1.0f / 60, 0, 0, -1, 0);
      fastest = std::max(fastest, d.speedKph());
    }
    // For a limit of 20 the peak must lie between 18 and 20.4, for 12 between 10.8 and 12.24.
    EXPECT_LE(fastest, c.reverseKph * 1.02f);
    EXPECT_GE(fastest, c.reverseKph * 0.9f);
    // Backwards all the way.
    EXPECT_LT(glm::dot(d.body().velocity(), d.vehicle->transform().forward()), 0);
  }
}

// A tractor reversing straight keeps its trailer behind it instead of folding it up.
TEST(CarController, AReversingTrailerStaysInLine) {
  Drive d;
  d.load(driveScene("Truck1"));
  d.settle(0.5f);
  SceneObject* trailer = d.engine->findWithTag("Trailer");
  ASSERT_NE(trailer, nullptr);
  d.drive(8, 0, 0, -1, 0);
  const Vec3 a = d.vehicle->transform().forward(), b = trailer->transform().forward();
  // Height is removed first, so pitch on the suspension does not count as folding. The clamp
  // matters because rounding can push the dot product slightly past 1, where acos returns NaN.
  const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(a.x, 0, a.z)),
                                                                 glm::normalize(Vec3(b.x, 0, b.z))), -1.0f, 1.0f)));
  EXPECT_LT(angle, 20.0f);
}

// The four-wheel test vehicle (1,200 kg) and a 12,000 kg bus on real Bullet.

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace bp::test {
namespace {

// The tests put a car on a flat or tilted road, set torque, brake and steering on its wheels, run
// fixed steps and check speed, contact and slip against hand-worked values. The vehicle has to be
// loaded before a wheel or the body is asked for, since both are looked up by path. The order of
// this table matters: indices 0 and 1 are the front wheels, which the steering tests turn, and 2
// and 3 are the rear ones. Tests that drive let the car settle on its springs for a second first.
const char* kWheels[] = {"Car/FL", "Car/FR", "Car/RL", "Car/RR"};

class VehicleTest : public PhysicsTest {
 protected:
  // Builds the scene from the road, the car and any extra objects. The car's rotation comes from
  // its spec, so a tilted road needs a matching spec.
  void loadVehicle(const VehicleSpec& desc = {}, const std::vector<std::string>& extra = {},
                   const std::string& roadRotation = "[0, 0, 0]") {
    std::vector<std::string> objects{roadJson(roadRotation), vehicleJson(desc)};
    objects.insert(objects.end(), extra.begin(), extra.end());
    load(sceneJson(objects));
  }
  // Looked up anew on each call, so it stays right after a test replaces the engine and loads
  // again.
  WheelCollider& wheel(int i) { return get<WheelCollider>(kWheels[i]); }
  Rigidbody& body() { return get<Rigidbody>("Car"); }
  // Takes the setter as a member pointer, so the same loop serves motor and brake torque.
  void forEachWheel(void (WheelCollider::*set)(float), float v) {
    for (int i = 0; i < 4; ++i) (wheel(i).*set)(v);
  }
  // Velocity along the car's own nose: negative when rolling backwards, and sideways sliding does
  // not count.
  float forwardSpeed() { return glm::dot(body().velocity(), object("Car").transform().forward()); }
  // Drives straight to about `speed` m/s and lets go of the motor.
  void reach(float speed) {
    forEachWheel(&WheelCollider::setMotorTorque, 500);
    // The limit of 1000 steps (20 s) ends the loop if the speed is never reached, without failing
    // the test. A car that is already fast enough takes no step.
    for (int i = 0; i < 1000 && forwardSpeed() < speed; ++i) steps(1);
    forEachWheel(&WheelCollider::setMotorTorque, 0);
  }
};

TEST_F(VehicleTest, SettlesOnItsWheelsWithSprungMassShared) {
  loadVehicle();
  seconds(2);
  // The centre of mass lies midway between the axles and sides, so each wheel carries 1200 / 4 =
  // 300 kg. The car starts at 0.55, where radius 0.35 and travel 0.3 give a compression of 0.1,
  // and sinks to 0.15.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(wheel(i).sprungMass(), 300.0f, 1.0f);
    EXPECT_TRUE(wheel(i).isGrounded());
    // At rest the wheel sits at its target position, half way.
    EXPECT_NEAR(wheel(i).compression(), 0.15f, 0.01f);
  }
  EXPECT_LT(glm::length(body().velocity()), 0.01f);
}

TEST_F(VehicleTest, AcceleratesCoastsAndStopsUnderBrake) {
  loadVehicle();
  seconds(1);
  forEachWheel(&WheelCollider::setMotorTorque, 300);
  // Four wheels at 300 N m and radius 0.35 push with about 3,400 N, or 2.9 m/s² for 1,200 kg, so 3
  // m/s is a loose lower bound.
  seconds(3);
  const float driven = forwardSpeed();
  EXPECT_GT(driven, 3.0f);
  EXPECT_GT(object("Car").transform().position().z, 3.0f) << "forward is +Z";

  forEachWheel(&WheelCollider::setMotorTorque, 0);
  seconds(2);
  const float coasting = forwardSpeed();
  EXPECT_GT(coasting, 0.8f * driven) << "rolls on";
  EXPECT_LE(coasting, driven + 0.01f);
  EXPECT_GT(wheel(0).rpm(), 0) << "the wheels roll with it";

  forEachWheel(&WheelCollider::setBrakeTorque, 2000);
  seconds(3);
  EXPECT_LT(std::abs(forwardSpeed()), 0.02f);
  const Vec3 stopped = object("Car").transform().position();
  seconds(2);
  EXPECT_LT(glm::length(object("Car").transform().position() - stopped), 0.01f) << "no creeping back";
}

TEST_F(VehicleTest, BrakeHoldsWithTheMotorStillOn) {
  loadVehicle();
  seconds(1);
  forEachWheel(&WheelCollider::setMotorTorque, 300);
  // Ten times the motor torque, on a car that is standing still.
  forEachWheel(&WheelCollider::setBrakeTorque, 3000);
  seconds(3);
  EXPECT_LT(std::abs(forwardSpeed()), 0.02f);
}

TEST_F(VehicleTest, LockedBrakeHoldsOnATenDegreeSlope) {
  // Road and car tilted together; the car stands on the slope, brakes locked at the largest float.
  const float a = glm::radians(10.0f);
  VehicleSpec desc;
  desc.rotation = "[10, 0, 0]";
  // The road's up direction after turning 10 degrees about x, about (0, 0.985, 0.174). The road
  // turns about the origin, which lies on its surface, so 0.55 along this direction gives the same
  // clearance as on the flat.
  const Vec3 up(0, std::cos(a), std::sin(a));
  const Vec3 at = up * 0.55f;
  desc.position = "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + "]";
  loadVehicle(desc, {}, "[10, 0, 0]");
  // Multiplying this value by anything noticeably above one overflows to infinity, hence the
  // finite checks at the end.
  forEachWheel(&WheelCollider::setBrakeTorque, 3.4028235e38f);
  seconds(1);
  // Taken after a second, so settling on the springs does not count as sliding.
  const Vec3 start = object("Car").transform().position();
  seconds(10);
  const Vec3 end = object("Car").transform().position();
  EXPECT_LT(glm::length(end - start), 0.01f);
  EXPECT_TRUE(isFinite(end));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(wheel(i).rpm()));
}

TEST_F(VehicleTest, NegativeSteerTurnsLeftPositiveRight) {
  struct Case {
    float steer;
    float sideSign;  // sign of the x drift and of the heading change
  };
  for (const Case c : {Case{-20, -1}, Case{20, 1}}) {
    SCOPED_TRACE(c.steer);
    // A fresh engine starts each case at the origin with heading 0. The recorder type was
    // registered on the engine being replaced, so it is registered again.
    engine_ = makeEngine();
    engine_->types().add<EventRecorder>();
    loadVehicle();
    seconds(1);
    wheel(0).setSteerAngle(c.steer);
    wheel(1).setSteerAngle(c.steer);
    forEachWheel(&WheelCollider::setMotorTorque, 200);
    seconds(3);
    EXPECT_GT(c.sideSign * object("Car").transform().position().x, 1.0f);
    // Wrapping turns a heading such as 330 into -30; times the sign of -1 that is 30, so one
    // comparison covers both directions.
    EXPECT_GT(c.sideSign * wrapAngle180(object("Car").transform().eulerAngles().y), 10.0f);
  }
}

TEST_F(VehicleTest, GroundContactOnlyWhileTouchingAndNamesTheRoad) {
  VehicleSpec desc;
  desc.position = "[0, 3, 0]";
  // A trigger volume between the wheels and the road must not count as ground.
  loadVehicle(desc, {R"({"name": "Zone", "position": [0, 0.3, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 0.6, 10]}]})"});
  steps(2);
  WheelHit hit;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(wheel(i).getGroundHit(hit));
    EXPECT_EQ(hit.normal, Vec3(0)) << "zeroed in the air";
    EXPECT_EQ(hit.collider, nullptr);
  }
  seconds(2);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(wheel(i).getGroundHit(hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->tag(), "Road");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The zone's top is at y = 0.6, so a wheel standing on the trigger would report its contact
    // there.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.force, 300 * 9.81f, 150.0f);
  }
  // The visual wheel sits on the road.
  Vec3 p;
  Quat q;
  wheel(0).getWorldPose(p, q);
  EXPECT_NEAR(p.y, 0.35f, 0.01f);
}

TEST_F(VehicleTest, SidewaysSlipRisesInAHardTurn) {
  loadVehicle();
  seconds(1);
  reach(6);
  // Steers the front wheels, then returns the largest sideways slip of any grounded wheel over the
  // given time. The steering stays set afterwards, so the car speeds up to 15 m/s still turned by
  // 2 degrees.
  auto maxSideSlip = [&](float steer, float seconds_) {
    wheel(0).setSteerAngle(steer);
    wheel(1).setSteerAngle(steer);
    float worst = 0;
    for (int i = 0; i < static_cast<int>(seconds_ / 0.02f); ++i) {
      steps(1);
      WheelHit hit;
      for (int w = 0; w < 4; ++w)
        if (wheel(w).getGroundHit(hit)) worst = std::max(worst, std::abs(hit.sidewaysSlip));
    }
    return worst;
  };
  const float gentle = maxSideSlip(2, 0.5f);
  reach(15);
  const float hard = maxSideSlip(35, 0.5f);
  EXPECT_LT(gentle, 0.01f);
  EXPECT_GT(hard, 0.07f);
}

TEST_F(VehicleTest, ForwardSlipUnderWheelSpinAndUnderLockedBrake) {
  loadVehicle();
  seconds(1);
  // At radius 0.35 this asks for about 14,300 N from a tyre loaded with about 2,900 N, far beyond
  // its grip, so the wheels spin.
  forEachWheel(&WheelCollider::setMotorTorque, 5000);
  seconds(0.5f);
  WheelHit hit;
  ASSERT_TRUE(wheel(2).getGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.5f) << "the wheel spins faster than the ground passes";
  // Revolutions per minute times 2 pi / 60 times the radius is the speed of the tread in m/s.
  EXPECT_GT(wheel(2).rpm() * 2 * 3.14159f / 60 * 0.35f, forwardSpeed());

  forEachWheel(&WheelCollider::setMotorTorque, 0);
  forEachWheel(&WheelCollider::setBrakeTorque, 3.4028235e38f);
  // Only 0.06 s, so the wheels are locked while the car is still moving.
  steps(3);
  ASSERT_TRUE(wheel(2).getGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, -0.5f) << "locked while moving";
  EXPECT_EQ(wheel(2).rpm(), 0.0f);
}

TEST_F(VehicleTest, BusOnSuspensionTunedForItsMassNeitherBottomsOutNorBounces) {
  // Per wheel: sprung mass 3,000 kg, natural frequency 10 rad/s, damping ratio 0.8, target 0.5.
  const float sprung = 3000, omega = 10, zeta = 0.8f, target = 0.5f;
  VehicleSpec bus;
  bus.mass = 12000;
  bus.chassis = {2.5f, 1.5f, 11};
  bus.chassisLift = 0.8f;
  bus.track = 1.1f;
  bus.wheelbase = 4;
  bus.radius = 0.5f;
  bus.wheelMass = 100;
  // With these numbers the spring is 300,000 N/m, the damper 1.6 * 30,000 = 48,000, and the travel
  // 29,430 / 150,000 = 0.196 m. Half of that travel is where the spring alone carries the sprung
  // weight.
  bus.spring.spring = sprung * omega * omega;
  bus.spring.damper = 2 * zeta * std::sqrt(bus.spring.spring * sprung);
  bus.spring.targetPosition = target;
  bus.travel = sprung * 9.81f / (target * bus.spring.spring);
  // Set down on wheels just short of fully extended.
  bus.position = "[0, " + std::to_string(bus.travel + bus.radius - 0.01f) + ", 0]";
  loadVehicle(bus);
  float deepest = 0;
  int airborne = 0;
  for (int i = 0; i < 250; ++i) {
    steps(1);
    for (int w = 0; w < 4; ++w) {
      deepest = std::max(deepest, wheel(w).compression());
      // The first three steps are left out, as the bus is only just being set down.
      if (i > 2 && !wheel(w).isGrounded()) ++airborne;
    }
  }
  EXPECT_LT(deepest, 0.75f * bus.travel) << "travel " << bus.travel;
  EXPECT_EQ(airborne, 0) << "no bounce off the road";
  for (int w = 0; w < 4; ++w) {
    EXPECT_NEAR(wheel(w).sprungMass(), sprung, 5.0f);
    EXPECT_NEAR(wheel(w).compression(), target * bus.travel, 0.01f);
  }
  EXPECT_LT(std::abs(body().velocity().y), 0.005f);
}

}  // namespace
}  // namespace bp::test

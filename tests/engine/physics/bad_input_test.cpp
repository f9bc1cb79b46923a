// Bad values are refused with a log line naming the object; the world never holds a NaN.

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace bp::test {
namespace {

// Gives rigidbodies, colliders and wheels values that physics cannot use, and checks that the
// simulation stays finite. The fixture loads a road, a car and a ball and lets them run a little
// before each test. The table test then works through its cases in that one world, so damage from
// one case would show in those after it. The other tests cover values read from a scene and the
// largest finite torques.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity needs its own cases: it passes a check such as x > 0, which NaN fails, while NaN slips
// past x <= 0.
constexpr float kInf = std::numeric_limits<float>::infinity();

class BadInputTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The collider names no radius, so the 0.5 expected later is the default; the mass of 2 is set
    // here.
    load(sceneJson({roadJson(), vehicleJson({}), R"({"name": "Ball", "position": [3, 2, 0],
        "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider"}]})"}));
    steps(5);
  }
  // Looks at both bodies whichever one a case touched, since a bad value can spread through the
  // simulation.
  void expectWorldFinite() {
    for (const char* name : {"Ball", "Car"}) {
      EXPECT_TRUE(isFinite(object(name).transform().position())) << name;
      EXPECT_TRUE(isFinite(get<Rigidbody>(name).velocity())) << name;
      EXPECT_TRUE(isFinite(get<Rigidbody>(name).angularVelocity())) << name;
    }
  }
};

TEST_F(BadInputTest, RefusedWithALogLineNamingTheObject) {
  struct Case {
    const char* what;
    // The bare name as the log quotes it; a wheel is looked up by its path, "Car/FL", but logged
    // as 'FL'.
    const char* object;
    std::function<void(BadInputTest&)> act;
  };
  const Case cases[] = {
      {"zero mass", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").setMass(0); }},
      {"negative mass", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").setMass(-5); }},
      {"NaN mass", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").setMass(kNaN); }},
      {"NaN velocity", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").setVelocity({kNaN, 0, 0}); }},
      {"infinite angular velocity", "Ball",
       [](BadInputTest& t) { t.get<Rigidbody>("Ball").setAngularVelocity({0, kInf, 0}); }},
      {"infinite force", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").addForce({0, kInf, 0}); }},
      {"NaN torque", "Ball", [](BadInputTest& t) { t.get<Rigidbody>("Ball").addTorque({kNaN, 0, 0}); }},
      {"zero sphere radius", "Ball", [](BadInputTest& t) { t.get<SphereCollider>("Ball").setRadius(0); }},
      {"zero wheel radius", "FL", [](BadInputTest& t) { t.get<WheelCollider>("Car/FL").setRadius(0); }},
      {"infinite motor torque", "FL",
       [](BadInputTest& t) { t.get<WheelCollider>("Car/FL").setMotorTorque(kInf); }},
      {"NaN brake torque", "FL", [](BadInputTest& t) { t.get<WheelCollider>("Car/FL").setBrakeTorque(kNaN); }},
      {"NaN steer angle", "FL", [](BadInputTest& t) { t.get<WheelCollider>("Car/FL").setSteerAngle(kNaN); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the line logged for zero mass would also satisfy the later cases on 'Ball'.
    engine().log().clear();
    c.act(*this);
    EXPECT_TRUE(engine().log().contains("'" + std::string(c.object) + "'")) << "log names the object";
    EXPECT_TRUE(engine().log().contains("refused"));
    // Stepping gives a value that was wrongly accepted time to reach the positions and velocities.
    steps(3);
    expectWorldFinite();
  }
  EXPECT_EQ(get<Rigidbody>("Ball").mass(), 2.0f) << "the old value stays";
  EXPECT_EQ(get<SphereCollider>("Ball").radius(), 0.5f);
  EXPECT_EQ(get<WheelCollider>("Car/FL").radius(), 0.35f);
}

TEST_F(BadInputTest, SceneValuesThatCannotBeUsedAreRefusedOnLoad) {
  // Replaces the engine that SetUp filled, so this scene is loaded into a new one.
  engine_ = makeEngine();
  load(sceneJson({R"({"name": "Odd", "components": [{"type": "Rigidbody", "mass": 0},
      {"type": "SphereCollider", "radius": 0}]})"}));
  EXPECT_TRUE(engine().log().contains("Rigidbody on 'Odd': refused mass 0"));
  // Both refusals are expected from one load, so the first must not stop the second component from
  // being read.
  EXPECT_TRUE(engine().log().contains("SphereCollider on 'Odd': refused radius 0"));
  steps(5);
  EXPECT_TRUE(isFinite(object("Odd").transform().position()));
}

// The torque is the largest finite float, so a check for NaN and infinity lets it through. The
// danger comes later in the arithmetic: doubling it overflows to infinity, and infinity minus
// infinity is NaN.
TEST_F(BadInputTest, LargestFloatTorquesStayFinite) {
  for (const char* w : {"Car/FL", "Car/FR", "Car/RL", "Car/RR"}) {
    get<WheelCollider>(w).setMotorTorque(3.4028235e38f);
    get<WheelCollider>(w).setBrakeTorque(3.4028235e38f);
  }
  seconds(1);
  expectWorldFinite();
  // Wheel speed is checked separately because expectWorldFinite reads only the bodies.
  for (const char* w : {"Car/FL", "Car/FR", "Car/RL", "Car/RR"}) EXPECT_TRUE(std::isfinite(get<WheelCollider>(w).rpm()));
}

}  // namespace
}  // namespace bp::test

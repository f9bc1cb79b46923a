// Bodies under gravity and forces: falling and resting, kinematic bodies, forces for one step,
// time scale 0, centre of mass.

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace bp::test {
namespace {

// Each test loads a small JSON scene, advances it and compares transforms and body state with
// values that can be worked out by hand. The scene has to be loaded first, because bodies and
// objects are looked up by path in it. Time normally advances in frames of one fixed step, which
// the expected values take as 0.02 s. The interpolation tests also use 0.01 s frames, to look at
// what is displayed between two steps. The ground box is 1 high and centred at y = -0.5, so its
// top is at y = 0.
const std::string kGround =
    R"({"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";

TEST_F(PhysicsTest, BodyFallsAndComesToRestOnABox) {
  load(sceneJson({kGround, R"({"name": "Crate", "position": [0, 4, 0],
      "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"}]})"}));
  auto& crate = object("Crate");
  // Ten steps are 0.2 s, enough for gravity to give about -2 m/s, so the -1 bound below leaves
  // room for the integration method.
  steps(10);
  EXPECT_LT(crate.transform().position().y, 4.0f);  // it falls
  EXPECT_LT(get<Rigidbody>("Crate").velocity().y, -1.0f);
  seconds(4);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);  // resting on the top face at y = 0
  EXPECT_LT(glm::length(get<Rigidbody>("Crate").velocity()), 0.05f);
}

// Resting bodies and static colliders are left alone by the step, yet a trigger keeps seeing the
// sleeping body and moving the shelf from game code wakes it.
TEST_F(PhysicsTest, ABodyAsleepOnAShelfStaysInItsTriggerAndFallsWhenTheShelfMoves) {
  // The shelf's top is at 2 + 0.1 = 2.1 and the crate's half height is 0.5, so at y = 2.6 the
  // crate starts already resting on it.
  load(sceneJson({kGround,
                  R"({"name": "Shelf", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]})",
                  R"({"name": "Crate", "position": [0, 2.6, 0],
                      "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"}]})",
                  R"({"name": "Zone", "position": [0, 2.6, 0], "components": [
                      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "EventRecorder"}]})"}));
  seconds(4);
  auto& crate = get<Rigidbody>("Crate");
  ASSERT_TRUE(crate.isSleeping());
  auto& zone = get<EventRecorder>("Zone");
  // Counted only once the crate is asleep, so the ten further stays must all come from steps in
  // which it sleeps.
  const int stays = zone.count("stay:Crate");
  steps(10);
  EXPECT_EQ(zone.count("stay:Crate"), stays + 10) << "one stay a step while it sleeps";
  EXPECT_EQ(zone.count("exit:Crate"), 0);
  EXPECT_NEAR(object("Crate").transform().position().y, 2.6f, 0.03f);

  // The crate now has 2.1 m to fall, which takes about 0.65 s. On the ground its top is at y = 1,
  // below the zone's lower face at 1.6, so it has left the trigger completely. Waiting much longer
  // than a second could let it fall asleep again and spoil the isSleeping check.
  object("Shelf").transform().setPosition({30, 2, 0});
  seconds(1);
  EXPECT_FALSE(crate.isSleeping());
  EXPECT_LT(object("Crate").transform().position().y, 1.0f) << "fell once the shelf was gone";
  EXPECT_EQ(zone.count("exit:Crate"), 1);
  RaycastHit hit;
  // The ground reaches only to x = 10, so at x = 30 the shelf is the one thing this vertical line
  // can hit.
  ASSERT_TRUE(world().linecast({30, 5, 0}, {30, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Shelf") << "queries see the shelf where it went";
}

TEST_F(PhysicsTest, KinematicBodyStaysWhereGravityWouldMoveIt) {
  load(sceneJson({R"({"name": "Lift", "position": [0, 5, 0],
      "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]})"}));
  seconds(1);
  EXPECT_FLOAT_EQ(object("Lift").transform().position().y, 5.0f);
  // Game code moves it; the body follows.
  object("Lift").transform().setPosition({1, 2, 3});
  // The new pose is set on the transform, and one step is run before the body's own position is
  // compared with it.
  steps(1);
  EXPECT_EQ(get<Rigidbody>("Lift").position(), Vec3(1, 2, 3));
}

TEST_F(PhysicsTest, SwitchingKinematicOffLetsItFall) {
  load(sceneJson({R"({"name": "Box", "position": [0, 5, 0],
      "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]})"}));
  steps(5);
  // Switched after a few steps, so the change has to reach a body that is already being simulated.
  // Half a second of falling covers about 1.2 m, which takes the box below y = 4.
  get<Rigidbody>("Box").setKinematic(false);
  seconds(0.5f);
  EXPECT_LT(object("Box").transform().position().y, 4.0f);
}

struct ForceCase {
  ForceMode mode;
  Vec3 push;
  float expected;  // x velocity after the next step, body of 2 kg
};

TEST_F(PhysicsTest, ForceActsInTheNextStepOnlyForEachMode) {
  // Force is divided by mass and scaled by the step: 10 / 2 * 0.02 = 0.1 m/s. Acceleration ignores
  // mass (0.2), Impulse ignores the step length (5), and VelocityChange ignores both (10).
  const ForceCase cases[] = {
      {ForceMode::Force, {10, 0, 0}, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, {10, 0, 0}, 10.0f * 0.02f},
      {ForceMode::Impulse, {10, 0, 0}, 10.0f / 2},
      {ForceMode::VelocityChange, {10, 0, 0}, 10.0f},
  };
  load(sceneJson({R"({"name": "Puck", "components": [
      {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0},
      {"type": "SphereCollider"}]})"}));
  auto& rb = get<Rigidbody>("Puck");
  steps(1);
  for (const auto& c : cases) {
    // The cases share one body, so the speed left by the previous case has to go first.
    rb.setVelocity(Vec3(0));
    rb.addForce(c.push, c.mode);
    EXPECT_EQ(rb.velocity().x, 0.0f) << "nothing before the step";
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    // A push that was not cleared would act again here; in the Force case the speed would read 0.2
    // instead of 0.1.
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << "cleared after one step";
  }
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  load(sceneJson({R"({"name": "Ball", "position": [0, 5, 0],
      "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})"}));
  steps(5);
  // Taken while the ball is already falling, so standing still afterwards can only be the effect
  // of the time scale.
  const Vec3 before = object("Ball").transform().position();
  engine().time().setTimeScale(0);
  steps(50);
  EXPECT_EQ(object("Ball").transform().position(), before);
  engine().time().setTimeScale(1);
  steps(5);
  EXPECT_LT(object("Ball").transform().position().y, before.y);
}

TEST_F(PhysicsTest, CentreOfMassDefaultsToTheCollidersAndCanBeSet) {
  load(sceneJson({R"({"name": "Dumbbell", "components": [{"type": "Rigidbody", "useGravity": false}],
      "children": [
        {"name": "A", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "B", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]}]})"}));
  auto& rb = get<Rigidbody>("Dumbbell");
  steps(1);
  // Two equal boxes centred at x = 1 and x = 3 balance at x = 2.
  EXPECT_NEAR(rb.centerOfMass().x, 2.0f, 1e-4f);
  // The centre of mass is given in the body's own space. The object sits unrotated at the origin,
  // so the world value has the same y of -1.
  rb.setCenterOfMass({0, -1, 0});
  steps(1);
  EXPECT_EQ(rb.centerOfMass(), Vec3(0, -1, 0));
  EXPECT_NEAR(rb.worldCenterOfMass().y, -1.0f, 1e-4f);
  EXPECT_NEAR(object("Dumbbell").transform().position().x, 0.0f, 1e-4f) << "the object stays put";
}

TEST_F(PhysicsTest, FreezeRotationKeepsABodyUpright) {
  load(sceneJson({kGround, R"({"name": "Post", "position": [0, 1, 0], "rotation": [0, 0, 0],
      "components": [{"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider"}]})"}));
  auto& rb = get<Rigidbody>("Post");
  // The push acts above the post's centre, so without frozen rotation it would tip the post over.
  rb.addForceAtPosition({0, 0, 200}, {0, 1.5f, 0}, ForceMode::Force);
  seconds(1);
  EXPECT_LT(glm::length(rb.angularVelocity()), 1e-4f);
  EXPECT_NEAR(glm::dot(object("Post").transform().up(), kUp), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatedBodyShowsAPoseBetweenSteps) {
  load(sceneJson({R"({"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false,
      "interpolation": "Interpolate", "velocity": [0, 0, 1]}, {"type": "SphereCollider"}]})"}));
  auto& rb = get<Rigidbody>("Ball");
  steps(3);
  // Three steps at 1 m/s put the body at z = 0.06, and the one before was at 0.04. Half a step
  // later the display shows 0.05, which is 0.01 behind the simulated position.
  step(engine(), 1, 0.01);  // half a step: no step runs, the pose is halfway
  const float shown = object("Ball").transform().position().z;
  const float simulated = rb.position().z;
  EXPECT_NEAR(shown, simulated - 0.01f, 1e-4f);
  steps(1);  // the display did not hold the body back
  // Four steps in all give 4 * 0.02 = 0.08. Had the displayed 0.05 been taken back as the body's
  // position, this would read 0.07.
  EXPECT_NEAR(rb.position().z, 0.08f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, MovingAnInterpolatedBodyBetweenStepsIsATeleportNotUndone) {
  load(sceneJson({R"({"name": "Rig", "children": [{"name": "Ball", "components": [
      {"type": "Rigidbody", "useGravity": false, "interpolation": "Interpolate", "velocity": [0, 0, 1]},
      {"type": "SphereCollider"}]}]})"}));
  auto& rb = get<Rigidbody>("Rig/Ball");
  steps(3);
  SceneObject& ball = rb.gameObject();
  ball.transform().setPosition({10, 0, 0});
  step(engine(), 1, 0.01);  // a frame with no step: the display pose must not undo the move
  EXPECT_NEAR(ball.transform().position().x, 10.0f, 1e-4f);
  // This step has to pick up the moved position as its starting point while keeping the velocity
  // the body had.
  steps(1);
  EXPECT_NEAR(rb.position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
  // Moving a parent moves the body with it.
  object("Rig").transform().setPosition({0, 5, 0});
  // Again a short frame first, so that writing the display pose gets its chance to undo the
  // parent's move.
  step(engine(), 1, 0.01);
  steps(1);
  EXPECT_NEAR(rb.position().y, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace bp::test

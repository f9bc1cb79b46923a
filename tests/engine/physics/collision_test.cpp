// Collision begin (other collider, object, tag, relative velocity before the solver) and line casts.

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace bp::test {
namespace {

const std::string kGround = R"({"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "EventRecorder"}]})";

TEST_F(PhysicsTest, CollisionBeginReportsTagAndImpactSpeed) {
  // A ball dropped from 5 m (its bottom) hits at sqrt(2 g h).
  load(sceneJson({kGround, R"({"name": "Ball", "tag": "Player", "position": [0, 5.5, 0], "components": [
      {"type": "Rigidbody", "mass": 3, "angularDrag": 0}, {"type": "SphereCollider", "radius": 0.5},
      {"type": "EventRecorder"}]})"}));
  seconds(2);
  const float approach = std::sqrt(2 * 9.81f * 5);
  auto& ball = get<EventRecorder>("Ball");
  ASSERT_EQ(ball.count("hit:Ground"), 1) << "once, though it keeps touching";
  const Collision& onBall = ball.collisions.front();
  EXPECT_EQ(onBall.tag(), "Ground");
  EXPECT_EQ(onBall.collider->gameObject().name(), "Ground");
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_NEAR(glm::length(onBall.relativeVelocity), approach, 0.05f * approach);
  EXPECT_GT(onBall.relativeVelocity.y, 0) << "the ground comes up at the ball";
  ASSERT_FALSE(onBall.contacts.empty());
  EXPECT_NEAR(onBall.contacts.front().normal.y, 1.0f, 0.01f);

  auto& ground = get<EventRecorder>("Ground");
  ASSERT_EQ(ground.count("hit:Ball"), 1);
  EXPECT_EQ(ground.collisions.front().tag(), "Player");
  EXPECT_EQ(ground.collisions.front().rigidbody, object("Ball").getComponent<Rigidbody>());
  EXPECT_LT(ground.collisions.front().relativeVelocity.y, -0.95f * approach);
}

TEST_F(PhysicsTest, CollisionOfAChildColliderNamesTheBodysObject) {
  load(sceneJson({kGround, R"({"name": "Cart", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}],
      "children": [{"name": "Bumper", "tag": "Back", "components": [{"type": "BoxCollider"}]}]})"}));
  seconds(1);
  auto& ground = get<EventRecorder>("Ground");
  ASSERT_EQ(ground.count("hit:Cart"), 1);
  EXPECT_EQ(ground.collisions.front().collider->tag(), "Back");
}

TEST_F(PhysicsTest, LinecastHitsTheFirstSolidColliderAndSkipsTriggers) {
  load(sceneJson({kGround,
                  R"({"name": "Fog", "position": [0, 3, 0], "components": [
                      {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}]})",
                  R"({"name": "Crate", "position": [5, 0.5, 0], "components": [
                      {"type": "Rigidbody"}, {"type": "BoxCollider"}]})"}));
  RaycastHit hit;
  ASSERT_TRUE(world().linecast({0, 10, 0}, {0, -10, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");

  ASSERT_TRUE(world().linecast({5, 10, 0}, {5, -10, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

  EXPECT_FALSE(world().linecast({0, 10, 0}, {0, 5, 0}, hit)) << "ends above everything";
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, LinecastsLookThroughTheBodiesTheyAreToldToIgnore) {
  // A cart with two boxes (one compound), a trailer body behind it and a wall behind that: from
  // inside the cart, looking back (a ray starting inside a box does not see that box), the roof
  // is seen first, then the trailer, then the wall once both bodies are ignored.
  load(sceneJson({R"({"name": "Cart", "position": [0, 1, 0], "components": [
                      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 1, 2]}],
                      "children": [{"name": "Roof", "position": [0, 0, -1.5], "components": [
                                   {"type": "BoxCollider", "size": [2, 1, 1]}]}]})",
                  R"({"name": "Towed", "position": [0, 1, -4], "components": [
                      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 1, 2]}]})",
                  R"({"name": "Mist", "position": [0, 1, -6], "components": [
                      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}]})",
                  R"({"name": "Wall", "position": [0, 1, -8], "components": [{"type": "BoxCollider", "size": [4, 2, 1]}]})"}));
  const Rigidbody* cart = object("Cart").getComponent<Rigidbody>();
  const Rigidbody* towed = object("Towed").getComponent<Rigidbody>();
  const std::array<LineSegment, 3> rays{LineSegment{{0, 1, 0}, {0, 1, -20}},      // back through everything
                                        LineSegment{{0, 1, 0}, {0, 1, -5}},       // stops short of the wall
                                        LineSegment{{0, 1, 0}, {0, 1, 0}}};       // no length
  std::array<RaycastHit, 3> hits;
  struct Case {
    std::vector<const Rigidbody*> ignore;
    const char* first;  // what the long ray meets
    float distance;
  };
  for (const Case& c : {Case{{}, "Roof", 1.0f}, Case{{cart}, "Towed", 3.0f}, Case{{cart, towed}, "Wall", 7.5f}}) {
    const int found = world().linecasts(rays, hits, c.ignore);
    ASSERT_NE(hits[0].collider, nullptr) << c.first;
    EXPECT_EQ(hits[0].collider->gameObject().name(), c.first);
    if (c.distance > 0) {
      EXPECT_NEAR(hits[0].distance, c.distance, 1e-3f) << c.first;
    }
    EXPECT_TRUE(std::isinf(hits[2].distance));
    EXPECT_EQ(hits[2].collider, nullptr);
    const bool shortHits = c.ignore.size() < 2;
    EXPECT_EQ(hits[1].collider != nullptr, shortHits) << c.first;
    EXPECT_EQ(found, shortHits ? 2 : 1) << c.first;
  }
}

TEST_F(PhysicsTest, LinecastSeesAStaticColliderMovedByGameCode) {
  load(sceneJson({R"({"name": "Door", "components": [{"type": "BoxCollider"}]})"}));
  RaycastHit hit;
  ASSERT_TRUE(world().linecast({0, 5, 0}, {0, -5, 0}, hit));
  object("Door").transform().setPosition({10, 0, 0});
  EXPECT_FALSE(world().linecast({0, 5, 0}, {0, -5, 0}, hit));
  object("Door").transform().setLocalScale({2, 2, 2});
  ASSERT_TRUE(world().linecast({10, 5, 0}, {10, -5, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f) << "scale applies to the shape";
}

TEST_F(PhysicsTest, ProceduralRampMeshCarriesABall) {
  load(sceneJson({R"({"name": "Ramp", "components": [
      {"type": "MeshCollider", "shape": "ramp", "size": [4, 2, 4]}]})"}));
  RaycastHit hit;
  ASSERT_TRUE(world().linecast({0, 5, 0}, {0, -5, 0}, hit));  // halfway up the slope
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -std::sin(std::atan(0.5f)), 1e-3f);
}

}  // namespace
}  // namespace bp::test

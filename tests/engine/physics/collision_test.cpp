// Collision begin (other collider, object, tag, relative velocity before the solver) and line casts.

#include <array>
#include <functional>
#include <cmath>
#include <random>
#include <span>
#include <string>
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

// A wheel-length cast onto a thin wide slab (a 15 cm pavement on the ground) meets its top face
// with an upward normal, never its underside and never the ground beneath it.
TEST_F(PhysicsTest, ShortCastsMeetTheTopOfAThinSlabAndTheRightChildOfABody) {
  load(sceneJson({roadJson(),
                  R"({"name": "Pavement", "position": [-35, 0.075, -23], "components": [
                      {"type": "BoxCollider", "size": [110, 0.15, 14]}]})",
                  R"({"name": "Tilted", "position": [-6, 1, 0], "rotation": [0, 0, 30], "components": [
                      {"type": "BoxCollider", "size": [2, 0.2, 2]}]})",
                  R"({"name": "Cart", "position": [6, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true}],
                      "children": [{"name": "Bed", "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
                                   {"name": "Cab", "position": [0, 0.6, 0.5], "components": [
                                       {"type": "BoxCollider", "size": [1, 1, 1]}]}]})"}));
  struct Case {
    Vec3 from, to;
    const char* collider;
    float y;  // of the hit
    Vec3 normal;
  };
  const float s30 = std::sin(glm::radians(30.0f)), c30 = std::cos(glm::radians(30.0f));
  const Case cases[] = {
      {{-35, 0.8f, -23}, {-35, -0.01f, -23}, "Pavement", 0.15f, {0, 1, 0}},
      // A wheel of a leaning car 5 cm inside the slab's edge, 2.5 m from its end.
      {{17.5217f, 0.6579f, -16.048f}, {17.5218f, -0.1487f, -16.0494f}, "Pavement", 0.15f, {0, 1, 0}},
      {{17.7169f, 0.6811f, -16.1203f}, {17.7178f, -0.1254f, -16.1268f}, "Pavement", 0.15f, {0, 1, 0}},
      {{3, 0.7f, -15.9f}, {3, -0.1f, -15.9f}, "Road", 0.0f, {0, 1, 0}},  // just beside it
      {{-6, 2, 0}, {-6, 0, 0}, "Tilted", 1 + 0.1f / c30, {-s30, c30, 0}},
      {{6, 2, 0}, {6, 0, 0}, "Bed", 1.1f, {0, 1, 0}},
      {{6, 2.5f, 0.5f}, {6, 0.5f, 0.5f}, "Cab", 2.1f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider);
    RaycastHit hit;
    ASSERT_TRUE(world().linecast(c.from, c.to, hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name(), c.collider);
    EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
    EXPECT_NEAR(hit.distance, glm::length(c.to - c.from) * (c.from.y - c.y) / (c.from.y - c.to.y), 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
  }
  RaycastHit hit;
  EXPECT_FALSE(world().linecast({-35, 0.1f, -23}, {-35, -0.05f, -23}, hit) && hit.collider->gameObject().name() == "Road")
      << "a cast from inside the slab does not reach the ground";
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

// A static collider follows every move that reaches its world pose, however it comes: its own, its
// parent's or grandparent's (twice before a look, while the chain is still dirty), a new parent's
// after it was moved under one, or a reparenting that does not keep its place.
TEST_F(PhysicsTest, AStaticColliderFollowsItsParentsAndItsOwnMoves) {
  load(sceneJson({R"({"name": "Grand", "children": [{"name": "Frame", "children": [
                       {"name": "Door", "components": [{"type": "BoxCollider"}]}]}]})",
                  R"({"name": "Other", "position": [0, 0, -20]})"}));
  Transform& grand = object("Grand").transform();
  Transform& frame = object("Grand/Frame").transform();
  Transform& door = object("Grand/Frame/Door").transform();
  Transform& other = object("Other").transform();
  auto doorAt = [&](const Vec3& p) {
    RaycastHit hit;
    return world().linecast(p + Vec3(0, 5, 0), p - Vec3(0, 5, 0), hit) &&
           hit.collider->gameObject().name() == "Door";
  };
  struct Move {
    const char* what;
    std::function<void()> apply;
    Vec3 at;
  };
  const Move moves[] = {
      {"nothing", [] {}, {0, 0, 0}},
      {"the collider moved", [&] { door.setPosition({10, 0, 0}); }, {10, 0, 0}},
      {"its parent moved", [&] { frame.setPosition({0, 0, 5}); }, {10, 0, 5}},
      {"its grandparent moved twice", [&] {
         grand.setPosition({3, 0, 0});
         grand.setPosition({6, 0, 0});
       }, {16, 0, 5}},
      {"moved under another object, keeping its place", [&] { door.setParent(&other); }, {16, 0, 5}},
      {"the new parent moved", [&] { other.setPosition({0, 0, -30}); }, {16, 0, -5}},
      {"the old parent moved", [&] { frame.setPosition({0, 0, 50}); }, {16, 0, -5}},
      {"moved back, not keeping its place", [&] { door.setParent(&frame, false); }, {16, 0, 75}},
  };
  Vec3 was{0, 0, 0};
  for (const Move& m : moves) {
    m.apply();
    for (int settle : {0, 1}) {
      steps(settle);
      EXPECT_TRUE(doorAt(m.at)) << m.what << " (after " << settle << " steps)";
      if (glm::distance(was, m.at) > 2) {
        EXPECT_FALSE(doorAt(was)) << m.what << ": gone from where it was";
      }
    }
    was = m.at;
  }
}

TEST_F(PhysicsTest, ProceduralRampMeshCarriesABall) {
  load(sceneJson({R"({"name": "Ramp", "components": [
      {"type": "MeshCollider", "shape": "ramp", "size": [4, 2, 4]}]})"}));
  RaycastHit hit;
  ASSERT_TRUE(world().linecast({0, 5, 0}, {0, -5, 0}, hit));  // halfway up the slope
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -std::sin(std::atan(0.5f)), 1e-3f);
}

// Several segments cast together answer exactly as each cast on its own does: the same collider,
// point, normal and distance, among boxes (turned, in a body, near their edges), a sphere, a
// capsule, a ramp mesh and triggers, for segments of every direction and length around them.
TEST_F(PhysicsTest, SegmentsCastTogetherAnswerAsEachCastAlone) {
  std::vector<std::string> objects{roadJson(),
      R"({"name": "Ball", "position": [2, 0.5, 1], "components": [{"type": "SphereCollider", "radius": 0.5}]})",
      R"({"name": "Post", "position": [-2, 1, 2], "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2}]})",
      R"({"name": "Ramp", "position": [0, 0, -4], "components": [
          {"type": "MeshCollider", "shape": "ramp", "size": [4, 2, 4]}]})",
      R"({"name": "Mist", "position": [0, 1, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]}]})",
      R"({"name": "Cart", "position": [3, 0.6, -2], "rotation": [0, 25, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1.5, 0.6, 3]}],
          "children": [{"name": "Cab", "position": [0, 0.6, 0.8], "components": [
                       {"type": "BoxCollider", "size": [1.4, 0.6, 1]}]}]})"};
  for (int i = 0; i < 12; ++i) {
    const std::string at = "[" + std::to_string(-5 + (i % 4) * 3) + ", 0.25, " + std::to_string(4 + (i / 4) * 2) + "]";
    objects.push_back(R"({"name": "Crate)" + std::to_string(i) + R"(", "position": )" + at + R"(, "rotation": [0, )" +
                      std::to_string(i * 17) + R"(, 0], "components": [{"type": "BoxCollider", "size": [1, 0.5, 0.8]}]})");
  }
  load(sceneJson(objects));
  steps(1);

  std::mt19937 random(18);
  std::uniform_real_distribution<float> across(-7, 7), up(-0.5f, 3), length(0.05f, 8), unit(-1, 1);
  std::vector<LineSegment> segments;
  for (int i = 0; i < 400; ++i) {
    const Vec3 from(across(random), up(random), across(random) + 2);
    Vec3 dir(unit(random), unit(random), unit(random));
    if (i % 5 == 0) dir = Vec3(0, -1, 0);                  // straight down, as a wheel looks
    if (i % 7 == 0) dir = Vec3(i % 2 ? 1.0f : -1.0f, 0, 0);  // along an axis, as a sensor may
    if (glm::length(dir) < 1e-3f) dir = Vec3(0, 0, 1);
    segments.push_back({from, from + glm::normalize(dir) * length(random)});
  }
  // In batches of a vehicle's size, and all at once.
  for (size_t batch : {size_t{4}, size_t{8}, segments.size()}) {
    std::vector<RaycastHit> together(segments.size());
    for (size_t first = 0; first < segments.size(); first += batch) {
      const size_t n = std::min(batch, segments.size() - first);
      world().linecasts(std::span(segments).subspan(first, n), std::span(together).subspan(first, n));
    }
    int met = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
      RaycastHit alone;
      const bool hit = world().linecast(segments[i].from, segments[i].to, alone);
      const RaycastHit& t = together[i];
      ASSERT_EQ(t.collider != nullptr, hit) << "segment " << i << " in batches of " << batch;
      if (!hit) {
        EXPECT_TRUE(std::isinf(t.distance)) << i;
        continue;
      }
      ++met;
      EXPECT_EQ(t.collider, alone.collider) << i;
      EXPECT_EQ(t.point, alone.point) << i;
      EXPECT_EQ(t.normal, alone.normal) << i;
      EXPECT_EQ(t.distance, alone.distance) << i;
    }
    EXPECT_GT(met, 100) << "most segments meet something";
    EXPECT_LT(met, 390) << "and some meet nothing";
  }
}

// A sphere swept at boxes: Bullet's box is a core box rounded by its 0.04 m margin, so the sphere's
// centre touches where it comes within radius + margin of the core, on a face, an edge or a corner.
// Only static colliders count.
TEST_F(PhysicsTest, SphereCastMeetsTheFacesEdgesAndCornersOfBoxesWhereBulletsRoundedBoxIs) {
  load(sceneJson({
      R"({"name": "Block", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})",
      R"({"name": "Turned", "position": [10, 0, 0], "rotation": [0, 45, 0], "components": [
          {"type": "BoxCollider", "size": [2, 2, 2]}]})",
      R"({"name": "Cart", "position": [20, 0, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 2]}]})",
      R"({"name": "Crate", "position": [30, 0, 0], "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]}]})",
      R"({"name": "Mist", "position": [40, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})"}));
  steps(1);
  constexpr float r = 0.5f, core = 0.96f, grown = r + 0.04f;
  const float edgeZ = -core - std::sqrt(grown * grown - 0.24f * 0.24f);
  const float cornerZ = -core - std::sqrt(grown * grown - 2 * 0.24f * 0.24f);
  const float turnedZ = -std::sqrt(2.0f) * core - grown;
  struct Case {
    const char* what;
    Vec3 from, to;
    const char* met;  // nullptr: nothing
    float distance;
    Vec3 normal;
  } cases[] = {
      {"face", {0, 0, -5}, {0, 0, 5}, "Block", 3.5f, {0, 0, -1}},
      {"edge", {0, 1.2f, -5}, {0, 1.2f, 5}, "Block", 5 + edgeZ, glm::normalize(Vec3(0, 0.24f, edgeZ + core))},
      {"corner", {1.2f, 1.2f, -5}, {1.2f, 1.2f, 5}, "Block", 5 + cornerZ,
       glm::normalize(Vec3(0.24f, 0.24f, cornerZ + core))},
      {"passing above", {0, 1.6f, -5}, {0, 1.6f, 5}, nullptr, 0, {0, 0, 0}},
      {"stopping short", {0, 0, -5}, {0, 0, -1.6f}, nullptr, 0, {0, 0, 0}},
      {"touching, moving in", {0, 0, -1.2f}, {0, 0, 5}, "Block", 0, {0, 0, -1}},
      {"touching, moving out", {0, 0, -1.2f}, {0, 0, -5}, nullptr, 0, {0, 0, 0}},
      {"turned: its upright edge", {10, 0, -5}, {10, 0, 5}, "Turned", 5 + turnedZ, {0, 0, -1}},
      {"kinematic body", {20, 0, -5}, {20, 0, 5}, nullptr, 0, {0, 0, 0}},
      {"moving body", {30, 0, -5}, {30, 0, 5}, nullptr, 0, {0, 0, 0}},
      {"trigger", {40, 0, -5}, {40, 0, 5}, nullptr, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool met = world().sphereCastStatic(c.from, c.to, r, hit);
    ASSERT_EQ(met, c.met != nullptr);
    if (!met) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.met);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f);
    // The touch lies on the box's surface, the sphere's radius from its centre.
    if (hit.distance > 0) {
      EXPECT_NEAR(glm::distance(hit.point, c.from + glm::normalize(c.to - c.from) * hit.distance), r, 1e-4f);
    }
  }
}

// Casts made at the same place frame after frame keep the static colliders found around it; each
// change to the static world (moved, hidden, shown, added, destroyed) must show in the next batch,
// as a lone cast sees it.
TEST_F(PhysicsTest, BatchedCastsSeeEveryChangeToTheStaticWorld) {
  std::vector<std::string> objects{roadJson()};
  for (int i = 0; i < 6; ++i)
    objects.push_back(R"({"name": "Post)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-2.5f + i) +
                      R"(, 0.5, 2], "components": [{"type": "BoxCollider", "size": [0.4, 1, 0.4]}]})");
  load(sceneJson(objects));
  std::vector<LineSegment> segments;
  for (int i = 0; i < 8; ++i) segments.push_back({{-3.5f + i, 0.45f, 0}, {-3.5f + i, 0.45f, 4}});
  auto same = [&](const char* after) {
    SCOPED_TRACE(after);
    std::vector<RaycastHit> together(segments.size());
    world().linecasts(segments, together);
    for (size_t i = 0; i < segments.size(); ++i) {
      RaycastHit alone;
      const bool hit = world().linecast(segments[i].from, segments[i].to, alone);
      ASSERT_EQ(together[i].collider != nullptr, hit) << "segment " << i;
      if (hit) {
        EXPECT_EQ(together[i].collider, alone.collider) << i;
        EXPECT_EQ(together[i].distance, alone.distance) << i;
      }
    }
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"nothing", [] {}},
      {"a post moved into another's way", [&] { object("Post1").transform().setPosition({-1.5f, 0.5f, 1}); }},
      {"a post moved away", [&] { object("Post2").transform().setPosition({40, 0.5f, 2}); }},
      {"a post hidden", [&] { object("Post3").setActive(false); }},
      {"the post shown again", [&] { object("Post3").setActive(true); }},
      {"a post destroyed", [&] { engine().destroy(object("Post4")); }},
      {"a wall added", [&] {
         SceneObject& wall = engine().scene().createObject("Wall");
         wall.transform().setPosition({0, 0.5f, 3});
         wall.addComponent<BoxCollider>().setSize({8, 1, 0.2f});
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Straight after the change, and once the broadphase has settled the moved leaves again.
    for (int settle : {0, 1, 3, 40}) {
      steps(settle);
      same(what);
      if (HasFatalFailure()) return;
    }
  }
}

// Swept at turned boxes from every side, the sphere's first touch is where stepping its centre along
// the way first comes within radius + margin of a core box (the box less its 0.04 m margin).
TEST_F(PhysicsTest, SphereCastAtTurnedBoxesTouchesWhereSteppingAlongFirstDoes) {
  std::vector<std::string> objects;
  for (int i = 0; i < 9; ++i) {
    const std::string at = "[" + std::to_string(-3 + (i % 3) * 3) + ", 1, " + std::to_string(-3 + (i / 3) * 3) + "]";
    objects.push_back(R"({"name": "Crate)" + std::to_string(i) + R"(", "position": )" + at + R"(, "rotation": [)" +
                      std::to_string(i * 23) + ", " + std::to_string(i * 41) + ", " + std::to_string(i * 13) +
                      R"(], "components": [{"type": "BoxCollider", "size": [1, 1.5, 0.8]}]})");
  }
  load(sceneJson(objects));
  steps(1);
  const Vec3 core = Vec3(0.5f, 0.75f, 0.4f) - 0.04f;
  // How far the centre at `p` is from touching the nearest crate (negative: touching).
  auto gap = [&](const Vec3& p, float r) {
    float least = 1e9f;
    for (int i = 0; i < 9; ++i) {
      const Vec3 local(object("Crate" + std::to_string(i)).transform().worldToLocalMatrix() * Vec4(p, 1));
      least = std::min(least, glm::length(local - glm::clamp(local, -core, core)) - (r + 0.04f));
    }
    return least;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-5, 5), up(-0.5f, 2.5f), unit(-1, 1), radius(0.05f, 0.6f);
  int met = 0;
  for (int n = 0; n < 300; ++n) {
    const float r = radius(random);
    const Vec3 from(across(random), up(random), across(random));
    if (gap(from, r) <= 0) continue;  // starting in touch: another case
    const Vec3 to = from + glm::normalize(Vec3(unit(random), unit(random), unit(random))) * 6.0f;
    RaycastHit hit;
    const bool touched = world().sphereCastStatic(from, to, r, hit);
    met += touched;
    const float until = touched ? hit.distance : 6.0f;
    constexpr int kSteps = 600;
    for (int k = 0; k < kSteps; ++k) {
      const float along = until * (static_cast<float>(k) + 0.5f) / kSteps;
      ASSERT_GT(gap(from + glm::normalize(to - from) * along, r), -1e-4f) << "sweep " << n << " passes through at " << along;
    }
    if (touched) {
      EXPECT_LT(gap(from + glm::normalize(to - from) * hit.distance, r), 1e-4f) << "sweep " << n << " stops short";
    }
  }
  EXPECT_GT(met, 30);
  EXPECT_LT(met, 250);
}

}  // namespace
}  // namespace bp::test

// The AI bus of the city levels: BusRoute drives it along its route, and AIBus stops it for good
// in the first volume tagged "complete" (and only there).

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "game/level/ai_bus.h"
#include "game/level/bus_route.h"
#include "tests/support/test_engine.h"

using namespace bp;

namespace {

// The bus template on a road, heading +Z, with a route that bends to the right, and two volumes
// across its way: one tagged `firstTag` at z = 20, one tagged "complete" at z = 40 unless `noGoal`.
std::string scene(const std::string& firstTag, bool noGoal) {
  std::string s = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Bus", "template": "props/AIBus", "overrides": {".": {"BusRoute": {"Route": ["Route/P1", "Route/P2", "Route/P3"], "Speed": 6}}}},
    {"name": "Route", "children": [
      {"name": "P1", "position": [0, 0, 15]}, {"name": "P2", "position": [4, 0, 35]}, {"name": "P3", "position": [12, 0, 60]}]},
    {"name": "First", "tag": ")" + firstTag + R"(", "position": [1, 1.5, 20], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [12, 3, 1]}]})";
  if (!noGoal)
    s += R"(, {"name": "Goal", "tag": "complete", "position": [6, 1.5, 45], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [12, 3, 1]}]})";
  return s + "]}";
}

struct Case {
  const char* name;
  std::string firstTag;
  bool noGoal;
  float stopZ;  // where the bus's centre comes to rest, about
};

TEST(AIBusTest, DrivesItsRouteAndStopsOnlyInTheCompleteVolume) {
  for (const Case& c : {Case{"stops at the goal past a plain volume", "Untagged", false, 39.5f},
                        Case{"stops in the first volume when that is the goal", "complete", false, 14.5f},
                        Case{"without a goal it stops at the route's end", "Untagged", true, 58.5f}}) {
    SCOPED_TRACE(c.name);
    auto e = test::makeEngine();
    test::loadScene(*e, scene(c.firstTag, c.noGoal));
    SceneObject* bus = e->scene().find("Bus");
    ASSERT_NE(bus, nullptr);
    AIBus::AIReached = true;  // a bus starting clears it
    test::step(*e, 2);
    EXPECT_FALSE(AIBus::AIReached);
    test::step(*e, 60 * 30);
    Rigidbody* body = bus->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(AIBus::AIReached, !c.noGoal);
    EXPECT_EQ(body->isKinematic(), !c.noGoal);
    EXPECT_NEAR(bus->transform().position().z, c.stopZ, 2.0f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    // it kept its height and stayed upright
    EXPECT_NEAR(bus->transform().position().y, 0, 0.05f);
    EXPECT_NEAR(bus->transform().up().y, 1, 1e-3f);
  }
}

TEST(AIBusTest, WaitsForItsStartDelay) {
  auto e = test::makeEngine();
  test::loadScene(*e, scene("Untagged", false));
  SceneObject* bus = e->scene().find("Bus");
  bus->getComponent<BusRoute>()->StartDelay = 2;
  test::step(*e, 60);
  EXPECT_NEAR(bus->transform().position().z, 0, 0.05f);
  test::step(*e, 120);
  EXPECT_GT(bus->transform().position().z, 3);
}

}  // namespace

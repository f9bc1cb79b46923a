// Trigger enter, stay and exit: order, once each, and exits when a side is hidden or destroyed.

#include "tests/engine/physics/physics_fixture.h"

namespace bp::test {
namespace {

const std::string kGate = R"({"name": "Gate", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "EventRecorder"}]})";

std::string ball(const std::string& position, const std::string& velocity) {
  return R"({"name": "Ball", "tag": "Player", "position": )" + position + R"(, "components": [
      {"type": "Rigidbody", "useGravity": false, "velocity": )" + velocity + R"(},
      {"type": "SphereCollider", "radius": 0.25}, {"type": "EventRecorder"}]})";
}

// Enter first, then only stays, then one exit at the end.
void expectEnterStaysExit(const std::vector<std::string>& ev, const std::string& who) {
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev.front(), "enter:" + who);
  EXPECT_EQ(ev.back(), "exit:" + who);
  for (size_t i = 1; i + 1 < ev.size(); ++i) EXPECT_EQ(ev[i], "stay:" + who) << i;
}

TEST_F(PhysicsTest, TriggerReportsEnterStayExitInOrderOnceEach) {
  load(sceneJson({kGate, ball("[0, 0, -3]", "[0, 0, 5]")}));
  seconds(2);  // through the gate and out
  const auto& gate = get<EventRecorder>("Gate").events;
  expectEnterStaysExit(gate, "Ball");
  // 2.5 m of overlap at 5 m/s: about 25 steps inside.
  EXPECT_NEAR(static_cast<int>(gate.size()), 25, 3);
  expectEnterStaysExit(get<EventRecorder>("Ball").events, "Gate");
}

TEST_F(PhysicsTest, TriggerRidingOnABodyReportsTheChildColliderAndTellsTheBody) {
  // A vehicle whose child "Front" is a collider tagged "Front", driving into a trigger.
  load(sceneJson({kGate, R"({"name": "Car", "position": [0, 0, -6], "components": [
      {"type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 4]},
      {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "EventRecorder"}],
      "children": [{"name": "Front", "tag": "Front", "position": [0, 0, 3],
                    "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})"}));
  steps(30);  // Front (its face at z = -6 + 3.25 + 1.2) has reached the gate (z >= -1), the chassis has not
  const auto& gate = get<EventRecorder>("Gate").events;
  ASSERT_FALSE(gate.empty());
  EXPECT_EQ(gate.front(), "enter:Front");
  EXPECT_EQ(get<EventRecorder>("Gate").count("enter:Car"), 0);
  EXPECT_EQ(get<EventRecorder>("Car").events.front(), "enter:Gate") << "the body's object hears it";
}

struct LeaveCase {
  const char* name;
  bool destroy;  // otherwise hide
  bool gateSide;  // act on the gate rather than on the ball
};

TEST_F(PhysicsTest, ExitArrivesWhenASideIsHiddenOrDestroyed) {
  const LeaveCase cases[] = {{"hide ball", false, false},
                             {"destroy ball", true, false},
                             {"hide gate", false, true},
                             {"destroy gate", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine_ = makeEngine();
    engine_->types().add<EventRecorder>();
    load(sceneJson({kGate, ball("[0, 0, 0]", "[0, 0, 0]")}));
    steps(5);
    auto& survivor = get<EventRecorder>(c.gateSide ? "Ball" : "Gate");
    const std::string other = c.gateSide ? "Gate" : "Ball";
    ASSERT_EQ(survivor.count("enter:" + other), 1);
    SceneObject& leaving = object(c.gateSide ? "Gate" : "Ball");
    if (c.destroy) engine().destroy(leaving);
    else leaving.setActive(false);
    steps(3);
    EXPECT_EQ(survivor.count("exit:" + other), 1);
    EXPECT_EQ(survivor.events.back(), "exit:" + other) << "nothing after the exit";
  }
}

TEST_F(PhysicsTest, StaticCollidersDoNotTriggerEachOther) {
  load(sceneJson({kGate, R"({"name": "Wall", "components": [{"type": "BoxCollider"}]})"}));
  steps(5);
  EXPECT_TRUE(get<EventRecorder>("Gate").events.empty());
}

}  // namespace
}  // namespace bp::test

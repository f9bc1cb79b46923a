#pragma once
// Shared pieces of the physics tests: an engine with the physics world, a component that records
// the events it receives, and a four-wheel test vehicle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/support/test_engine.h"

namespace bp::test {

class EventRecorder : public Component {
  BP_COMPONENT(EventRecorder)
 public:
  std::vector<std::string> events;  // "enter:Ball", "stay:Ball", "exit:Ball", "hit:Ground"
  std::vector<Collision> collisions;
  void onTriggerEnter(Collider& o) override { events.push_back("enter:" + o.gameObject().name()); }
  void onTriggerStay(Collider& o) override { events.push_back("stay:" + o.gameObject().name()); }
  void onTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    events.push_back("hit:" + c.gameObject->name());
    collisions.push_back(c);
  }
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
  static void describe(TypeBuilder&) {}
};

class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() : engine_(makeEngine()) { engine_->types().add<EventRecorder>(); }

  void load(const std::string& json) { loadScene(*engine_, json); }
  SceneObject& object(const std::string& path) {
    SceneObject* o = engine_->scene().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = object(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // Frames of exactly one fixed step each.
  void steps(int n) { step(*engine_, n, Time::kFixedStep); }
  void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }
  PhysicsWorld& world() { return *engine_->service<PhysicsWorld>(); }
  Engine& engine() { return *engine_; }

  std::unique_ptr<Engine> engine_;
};

// A flat road (tag "Road", top at y = 0) as a scene object.
inline std::string roadJson(const std::string& rotation = "[0, 0, 0]") {
  return R"({"name": "Road", "tag": "Road", "rotation": )" + rotation +
         R"(, "components": [{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}]})";
}

struct VehicleSpec {
  float mass = 1200;
  Vec3 chassis{1.8f, 0.6f, 4.2f};
  float chassisLift = 0;  // centre of the chassis box above the wheel mounts
  float track = 0.8f;      // half the distance between left and right wheels
  float wheelbase = 1.3f;  // half the distance between front and rear wheels
  float radius = 0.35f;
  float wheelMass = 20;
  JointSpring spring{35000, 4500, 0.5f};
  float travel = 0.3f;
  std::string position = "[0, 0.55, 0]";
  std::string rotation = "[0, 0, 0]";
};

// Wheels FL, FR, RL, RR (children of "Car") under a chassis box; centre of mass 0.2 m low.
inline std::string vehicleJson(const VehicleSpec& s) {
  auto num = [](float v) { return std::to_string(v); };
  auto wheel = [&](const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + num(x) + ", 0, " + num(z) +
           R"(], "components": [{"type": "WheelCollider", "radius": )" + num(s.radius) +
           R"(, "mass": )" + num(s.wheelMass) + R"(, "suspensionDistance": )" + num(s.travel) +
           R"(, "forceAppPointDistance": 0.3, "suspensionSpring": {"spring": )" + num(s.spring.spring) +
           R"(, "damper": )" + num(s.spring.damper) + R"(, "targetPosition": )" + num(s.spring.targetPosition) +
           "}}]}";
  };
  return R"({"name": "Car", "tag": "Player", "position": )" + s.position + R"(, "rotation": )" + s.rotation +
         R"(, "components": [{"type": "Rigidbody", "mass": )" + num(s.mass) +
         R"(, "centerOfMass": [0, -0.2, 0]}, {"type": "BoxCollider", "size": [)" + num(s.chassis.x) + ", " +
         num(s.chassis.y) + ", " + num(s.chassis.z) + R"(], "center": [0, )" + num(s.chassisLift) +
         R"(, 0]}], "children": [)" +
         wheel("FL", -s.track, s.wheelbase) + ", " + wheel("FR", s.track, s.wheelbase) + ", " +
         wheel("RL", -s.track, -s.wheelbase) + ", " + wheel("RR", s.track, -s.wheelbase) + "]}";
}

inline std::string sceneJson(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
  return s + "]}";
}

}  // namespace bp::test

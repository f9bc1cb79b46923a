#pragma once
// Drive scenes for the vehicle tests: flat ground and one vehicle from a template.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/vehicle/car_controller.h"
#include "tests/support/test_engine.h"

namespace vehicle_test {

// `objectJson` extra root objects (comma-first), `rootOverrides` extra keys of the vehicle object.
inline std::string driveScene(const std::string& templ, const std::string& rootOverrides = "",
                              const std::string& extraObjects = "") {
  return R"({"objects": [
    {"name": "Ground", "tag": "Road", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
    {"name": "Vehicle", "template": ")" + templ + R"(", "position": [0, 0.02, 0])" +
         (rootOverrides.empty() ? "" : ", " + rootOverrides) + "}" + extraObjects + "]}";
}

struct Drive {
  std::unique_ptr<bp::Engine> engine = bp::test::makeEngine();
  CarController* car = nullptr;
  bp::SceneObject* vehicle = nullptr;

  void load(const std::string& json, const std::string& scene = "Test") {
    bp::test::loadScene(*engine, json, scene);
    bp::SceneObject* player = engine->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    vehicle = player;
    car = player->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
  }
  bp::Rigidbody& body() { return *car->m_Rigidbody; }
  bp::WheelCollider& wheel(int i) { return *car->Wheel_Colliders[static_cast<size_t>(i)]; }
  float speedKph() { return glm::length(body().velocity()) * 3.6f; }
  // Calls Move before each frame, as CarInput does.
  void drive(float seconds, float steer, float accel, float foot, float hand, double dt = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) {
      car->Move(steer, accel, foot, hand);
      engine->frame(dt);
    }
  }
  // Lets the vehicle settle on its wheels.
  void settle(float seconds = 1.0f) { drive(seconds, 0, 0, 0, 0); }
};

}  // namespace vehicle_test

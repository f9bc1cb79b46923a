#pragma once
// A drive scene with the driving HUD: CarInput with its two control groups, the on-screen
// steering wheel, the gear button and the guide arrow tagged "Helper". CarInput drives the
// vehicle, so these tests step frames and never call Move themselves.

#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/steering_wheel.h"
#include "tests/game/vehicle/vehicle_fixture.h"

namespace vehicle_test {

inline const char* kHud = R"(,
    {"name": "Guide", "tag": "Helper"},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Arrows", "components": [{"type": "RectTransform"}]},
      {"name": "WheelGroup", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Wheel", "components": [
          {"type": "RectTransform", "sizeDelta": [240, 240], "anchoredPosition": [-200, -100]},
          {"type": "UiImage"},
          {"type": "SteeringWheel", "UI_Element": "Canvas/WheelGroup/Wheel"}]}]},
      {"name": "Gear", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "UiImage"}]}]},
    {"name": "HUD", "components": [{"type": "CarInput", "SW": "Canvas/WheelGroup/Wheel",
      "arrowControlls": "Canvas/Arrows", "steeringWheelControll": "Canvas/WheelGroup",
      "ReverseTarget": "Canvas/Gear", "ReverseSprite_R": "textures/grid.png"}]})";

struct Hud : Drive {
  bp::Input& keys = *engine->service<bp::Input>();
  CarInput* input = nullptr;

  // `mode`: what the store holds under "Controll" (nothing when empty).
  void loadHud(std::optional<int> mode = 0, const std::string& vehicle = "TestCar") {
    bp::Store& store = *engine->service<bp::Store>();
    if (mode) store.setInt("Controll", *mode);
    else store.deleteKey("Controll");
    startScene(vehicle);
  }
  // Loads the scene (again) with the store as it is.
  void startScene(const std::string& vehicle = "TestCar") {
    load(driveScene(vehicle, "", kHud));
    input = engine->scene().findByPath("HUD")->getComponent<CarInput>();
    ASSERT_NE(input, nullptr);
    run(0.4f);  // the start sequence takes 0.33 s
    ASSERT_TRUE(input->started);
  }
  bp::SceneObject* object(const std::string& path) { return engine->scene().findByPath(path); }
  SteeringWheel& wheelControl() { return *object("Canvas/WheelGroup/Wheel")->getComponent<SteeringWheel>(); }
  void run(float seconds) { bp::test::step(*engine, static_cast<int>(seconds * 60 + 0.5f)); }
  float forwardSpeed() { return glm::dot(body().velocity(), vehicle->transform().forward()); }
};

}  // namespace vehicle_test

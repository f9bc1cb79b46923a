/*
 * Builds, as JSON text and in-memory templates, a garage small enough for a test to predict its
 * paints, prices and locks. open puts one family's templates into the engine, loads the scene that
 * refers to them by name, runs two frames and then looks up the browser, the paint picker and the
 * rim shop. Tests write their store values before open, act through those pointers, and read the
 * result from the store or from the vehicle tagged Player. The pointers lead into the current
 * engine's scene, so a test that replaces the engine has to call open again before using them.
 */
#pragma once
// A garage of one family with three vehicle templates ("T0".."T2", put in by the test) that carry
// paint and rims, a spawn point, the paint buttons' picker and the rim shop.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/car_select.h"
#include "game/frontend/color_loader.h"
#include "game/frontend/color_picker.h"
#include "game/frontend/ring_sport.h"
#include "tests/support/test_engine.h"

namespace bp::test {

// Paint i is (i / 8, 1 - i / 8, 0.5).
inline Color paintColor(int i) { return Color{i / 8.0f, 1 - i / 8.0f, 0.5f, 1}; }
// The template's ColorLoader and the scene's ColorPicker are both given this table, so an index
// means the same paint to either. It has eight rows, which makes 0 to 7 the valid indices; row 3
// is (0.375, 0.625, 0.5).
inline nlohmann::json paintTable() {
  nlohmann::json t = nlohmann::json::array();
  for (int i = 0; i < 8; ++i) t.push_back({paintColor(i).r, paintColor(i).g, paintColor(i).b});
  return t;
}

// A vehicle template with its own number, as the real ones are written.
inline nlohmann::json vehicleTemplate(const std::string& family, int n) {
  nlohmann::json rims = nlohmann::json::object();
  nlohmann::json wheels = nlohmann::json::array();
  for (const char* w : {"FL", "FR"}) {
    nlohmann::json sets = nlohmann::json::array();
    for (int s = 0; s < 4; ++s) sets.push_back({{"name", "Rim" + std::to_string(s)}});
    wheels.push_back({{"name", w}, {"children", sets}});
  }
  // These paths have to match the wheel and rim names built above: rings_2 lists Wheels/FL/Rim2
  // and Wheels/FR/Rim2, one rim for each wheel.
  for (int s = 0; s < 4; ++s)
    rims["rings_" + std::to_string(s)] = {"Wheels/FL/Rim" + std::to_string(s), "Wheels/FR/Rim" + std::to_string(s)};
  nlohmann::json rings = {{"type", "CarRings"}, {"carID", n}, {"vehicleType", family}};
  rings.update(rims);
  return {{"name", family + std::to_string(n)},
          {"tag", "Player"},
          {"components",
           {{{"type", "ColorLoader"}, {"Colors", paintTable()}, {"mat", "Body"}, {"CarID", std::to_string(n)},
             {"vehicleType", family}},
            rings}},
          {"children", {{{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}}}}}, {{"name", "Wheels"}, {"children", wheels}}}}};
}

inline std::string garageScene(const std::string& family) {
  nlohmann::json locks = nlohmann::json::array();
  nlohmann::json lockPaths = nlohmann::json::array();
  for (int i = 0; i < 4; ++i) {
    locks.push_back({{"name", "Lock" + std::to_string(i)}});
    lockPaths.push_back("Rims/Lock" + std::to_string(i));
  }
  nlohmann::json s = {
      {"objects",
       {{{"name", "Spawn"}, {"position", {1, 0, 2}}},
        {{"name", "Loading"}, {"active", false}},
        {{"name", "ShopPanel"}, {"active", false}},
        {{"name", "Score"}, {"components", {{{"type", "Text"}}}}},
        {{"name", "Rims"},
         {"children", locks},
         {"components",
          {{{"type", "RingSport"}, {"ringPrice", {0, 200, 400, 800}}, {"ScoreText", "Score"},
            {"ringLocks", lockPaths}, {"Shop", "ShopPanel"}}}}},
        {{"name", "Paint"}, {"components", {{{"type", "ColorPicker"}, {"Colors", paintTable()}, {"vehicleType", family}}}}},
        {{"name", "Browser"},
         {"components",
          {{{"type", "CarSelect"}, {"cars", {"T0", "T1", "T2"}}, {"point", "Spawn"}, {"Loading", "Loading"},
            {"vType", family}, {"ringSport", "Rims"}, {"LevelNameDay", "DayLevel"}, {"LevelNameNight", "NightLevel"}}}}}}}};
  return s.dump();
}

class GarageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    putTemplates("Car");
  }
  // Each family goes in under the same names T0 to T2, so the family put in last is the one that
  // later spawns use.
  void putTemplates(const std::string& family) {
    for (int n = 0; n < 3; ++n) {
      auto root = std::make_shared<nlohmann::json>(vehicleTemplate(family, n));
      engine->assets().put<Template>("T" + std::to_string(n),
                                     std::make_shared<Template>(Template{"T" + std::to_string(n), "test", root}));
    }
  }
  // Puts the templates in again because a test may have replaced the engine since SetUp, and does
  // so before the load because the browser spawns from them.
  void open(const std::string& family = "Car") {
    putTemplates(family);
    loadScene(*engine, garageScene(family), family + "Garage");
    step(*engine, 2);
    browser = engine->scene().find("Browser")->getComponent<CarSelect>();
    picker = engine->scene().find("Paint")->getComponent<ColorPicker>();
    rims = engine->scene().find("Rims")->getComponent<RingSport>();
  }
  Store& store() { return *engine->service<Store>(); }
  SceneObject* shownVehicle() const { return engine->findWithTag("Player"); }
  // Falls back to white when there is no vehicle, renderer or material. The paints in the table
  // have blue 0.5, so white can't be mistaken for one of them.
  Color paintOnShow() const {
    SceneObject* v = shownVehicle();
    auto* r = v ? v->getComponentInChildren<ColorLoader>()->mat.get() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
  }
  // The rim set shown on both wheels of the vehicle on show, or -1 if they disagree.
  int rimsOnShow() const {
    SceneObject* v = shownVehicle();
    int shown = -1;
    for (const char* w : {"FL", "FR"}) {
      int here = -1, count = 0;
      for (int s = 0; s < 4; ++s)
        if (v->transform().find(std::string("Wheels/") + w + "/Rim" + std::to_string(s))->gameObject().activeSelf()) {
          here = s;
          ++count;
        }
      // Exactly one set must show on a wheel, so a template as built, with its four sets all
      // visible, gives -1. Set 2 on the left and set 1 on the right also give -1.
      if (count != 1 || (shown != -1 && here != shown)) return -1;
      shown = here;
    }
    return shown;
  }
  bool lockShown(int i) const { return engine->scene().findByPath("Rims/Lock" + std::to_string(i))->activeSelf(); }

  std::unique_ptr<Engine> engine;
  CarSelect* browser = nullptr;
  ColorPicker* picker = nullptr;
  RingSport* rims = nullptr;
};

}  // namespace bp::test

#pragma once
// The generated gameplay scenes and their level descriptions, for the gameplay tests.

#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "tests/support/test_engine.h"

namespace gameplay_test {

inline nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str(), nullptr, true, true);
}

// A level description in assets/levels ("gameplay.json", "gamecity.json").
inline const nlohmann::json& descriptionOf(const std::string& file) {
  static std::map<std::string, nlohmann::json> loaded;
  auto it = loaded.find(file);
  if (it == loaded.end())
    it = loaded.emplace(file, readJson(std::string(std::getenv("BAYPARK_ASSETS")) + "/levels/" + file)).first;
  return it->second;
}

// assets/levels/gameplay.json
inline const nlohmann::json& description() { return descriptionOf("gameplay.json"); }

inline const std::string kVehicles[] = {"Car0", "Car1", "Car2", "Bus0", "Bus1", "Truck0", "Truck1"};

// A headless engine that has entered `scene` with the given saved integers, as the reloaded copy
// ("Loaded" 3, so the chase camera does not reload it again).
inline std::unique_ptr<bp::Engine> enterScene(const std::string& scene,
                                              std::initializer_list<std::pair<const char*, int>> saved) {
  auto e = bp::test::makeEngine();
  bp::Store* store = e->service<bp::Store>();
  for (const auto& [key, value] : saved) store->setInt(key, value);
  store->setInt("Loaded", 3);
  EXPECT_TRUE(e->scenes().loadNow(scene).ok) << scene;
  return e;
}

// The component `T` on the scene's "GameController" (the level's own logic), or nullptr when the
// scene has no controller or the controller has no such component.
template <class T>
T* controller(bp::Engine& e) {
  bp::SceneObject* o = e.scene().find("GameController");
  return o ? o->getComponent<T>() : nullptr;
}

// "GamePlay" with the given saved level and vehicle.
inline std::unique_ptr<bp::Engine> enterGamePlay(int level, int car) {
  return enterScene("GamePlay", {{"Currentlevel", level}, {"car", car}});
}

}  // namespace gameplay_test

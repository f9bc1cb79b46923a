#pragma once
// The generated "GamePlay" scene and its level description, for the gameplay tests.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/frontend/level_selection.h"
#include "tests/support/test_engine.h"

namespace gameplay_test {

inline nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str(), nullptr, true, true);
}

// assets/levels/gameplay.json
inline const nlohmann::json& description() {
  static const nlohmann::json d = readJson(std::string(std::getenv("BAYPARK_ASSETS")) + "/levels/gameplay.json");
  return d;
}

inline const std::string kVehicles[] = {"Car0", "Car1", "Car2", "Bus0", "Bus1", "Truck0", "Truck1"};

// A headless engine that has entered "GamePlay" from the parking grid (its mode flag set) with
// the given saved level and vehicle, as the reloaded copy ("Loaded" 3, so the chase camera does
// not reload it again).
inline std::unique_ptr<bp::Engine> enterGamePlay(int level, int car) {
  LevelSelection::levelParking = true;
  auto e = bp::test::makeEngine();
  bp::Store* store = e->service<bp::Store>();
  store->setInt("Currentlevel", level);
  store->setInt("car", car);
  store->setInt("Loaded", 3);
  EXPECT_TRUE(e->scenes().loadNow("GamePlay").ok);
  return e;
}

}  // namespace gameplay_test

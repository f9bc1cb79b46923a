#pragma once
// Gameplay-scene tests: the cut-down "GamePlay" and "GameCity" scenes of tests/fixtures/scenes,
// the advertisement service beside them (cards close at once, requests are counted), and the
// controller's process-wide flags cleared after each test.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "game/level/gama_city.h"
#include "game/level/gama_manager.h"
#include "tests/support/test_engine.h"

namespace bp::test {

inline std::string fixtureScene(const std::string& name) {
  std::ifstream in(fixturesDir() + "/scenes/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first component of type T in the active scene.
template <class T>
T* findInScene(Engine& e) {
  for (auto& o : e.scene().objects())
    if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadScene(*e, R"({"objects": [{"name": "Ads", "components": [
      {"type": "adInitialize", "AdManagerPrefb": "AdManager"}]}]})", "Boot");
    step(*e, 2);
    ad = AdManager::_Instance;
    ASSERT_NE(ad, nullptr);
    ad->instantClose = true;
  }
  void TearDown() override {
    LevelSelection::levelParking = false;
    LevelCity::levelCity = false;
    for (bool* f : {&GamaManager::TimerOn, &GamaManager::LevelCompletFlag, &GamaManager::LevelFailFlag,
                    &GamaCity::TimerOn, &GamaCity::LevelCompletFlag, &GamaCity::LevelFailFlag})
      *f = false;
  }
  // Loads a fixture scene under its own name (so it can be reloaded) and runs its first frame.
  void play(const std::string& name) {
    loadScene(*e, fixtureScene(name), name);
    step(*e);
  }
  bool shown(const std::string& path) const {
    SceneObject* o = e->scene().findByPath(path);
    return o && o->activeSelf();
  }
  const std::string& sceneName() const { return e->scenes().activeSceneName(); }

  std::unique_ptr<Engine> e = makeEngine({.fixturesFirst = true});
  Store& store = *e->service<Store>();
  AdManager* ad = nullptr;
};

}  // namespace bp::test

/*
 * Checks what the menu's utility component does to the saved store: it writes the starting values
 * on a first run, leaves a store already marked as run alone, and reacts to two developer keys in
 * developer mode. Each test builds an engine, loads a small scene with the component, and then
 * reads the store back. Store values a test needs beforehand must be set before the scene is
 * loaded.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

constexpr const char* kMenu = R"({"objects": [{"name": "Utility", "components": [{"type": "MainUtility"}]}]})";

std::unique_ptr<Engine> engineWithDevMode(bool dev) {
  RuntimeConfig rc;
  rc.echoLog = false;
  rc.devMode = dev;
  return createEngine(rc);
}

// Runs one frame with the key down and one with it up, so that a second call with the same key
// counts as a new press.
void press(Engine& e, Key k) {
  e.service<Input>()->setKey(k, true);
  step(e);
  e.service<Input>()->setKey(k, false);
  step(e);
}

TEST(MainUtility, FirstRunWritesExactlyTheDefaults) {
  auto e = makeEngine({.controlsChosen = false});
  loadScene(*e, kMenu);
  const nlohmann::json expected = {{"FirstRun", 3}, {"CarLevelNum", 1}, {"BusLevelNum", 1},
                                   {"TruckLevelNum", 1}, {"AmbientSound", 3}, {"Controll", 1},
                                   {"Sea", 3}, {"Car0", 3}, {"Bus0", 3}, {"Truck0", 3},
                                   {"Coins", 1400}};
  // The whole store is compared, so an extra key fails the test just as a missing one does.
  EXPECT_EQ(storeOf(*e).toJson(), expected);
  // The asked-for 1280 x 720 is a render height; the window keeps its size and mode.
  EXPECT_EQ(e->screen().renderHeight, 720);
  EXPECT_FALSE(e->screen().resolutionRequested);
}

TEST(MainUtility, StartingScoreComesFromTheScene) {
  auto e = makeEngine();
  loadScene(*e, R"({"objects": [{"components": [{"type": "MainUtility", "startingScore": 50}]}]})");
  EXPECT_EQ(storeOf(*e).getInt("Coins"), 50);
}

TEST(MainUtility, ASecondRunRewritesNothing) {
  auto e = makeEngine({.controlsChosen = false});
  Store& store = storeOf(*e);
  store.setInt("FirstRun", 3);
  // A balance of 0 must survive: spent coins are not topped up to 1400 again.
  store.setInt("Coins", 0);
  loadScene(*e, kMenu);
  EXPECT_EQ(store.toJson(), (nlohmann::json{{"FirstRun", 3}, {"Coins", 0}}));
}

TEST(MainUtility, DeveloperKeysNeedDevMode) {
  auto e = engineWithDevMode(false);
  loadScene(*e, kMenu);
  step(*e);
  press(*e, Key::E);
  press(*e, Key::H);
  EXPECT_EQ(storeOf(*e).getInt("Coins"), 1400);
  EXPECT_EQ(storeOf(*e).getInt("FirstRun"), 3);
}

TEST(MainUtility, EAddsCoinsAndHWipesEverythingInDevMode) {
  auto e = engineWithDevMode(true);
  loadScene(*e, kMenu);
  step(*e);
  press(*e, Key::E);
  press(*e, Key::E);
  // Two presses add 28000, so each is worth 14000.
  EXPECT_EQ(storeOf(*e).getInt("Coins"), 1400 + 28000);

  // A key the first run does not write, to show that the wipe goes beyond the defaults.
  storeOf(*e).setFloat("CarMinutes2", 1);
  press(*e, Key::H);
  EXPECT_EQ(storeOf(*e).toJson(), nlohmann::json::object());
  EXPECT_TRUE(e->log().contains("all saved state deleted"));

  // The next creation of the utility runs the first run again.
  loadScene(*e, kMenu);
  EXPECT_EQ(storeOf(*e).getInt("FirstRun"), 3);
  EXPECT_EQ(storeOf(*e).getInt("Coins"), 1400);
}

}  // namespace
}  // namespace bp::test

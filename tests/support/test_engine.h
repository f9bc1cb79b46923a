#pragma once
// Shared test fixtures: a headless engine with an in-memory store, the real assets and the test
// fixtures (tests/fixtures) as asset roots, and helpers to load scenes and step frames.

#include <cstdint>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"

namespace bp::test {

struct TestEngineOptions {
  bool echoLog = false;
  // Fixture scenes and templates shadow the real ones of the same name (tests of flows between
  // scenes that use small stand-ins for "GamePlay", "MainMenu"...).
  bool fixturesFirst = false;
  // The player has picked their controls already ("ControlChosen" 3), so a level starts driving
  // at once instead of offering the choice; the choice's own tests turn this off.
  bool controlsChosen = true;
};

std::unique_ptr<Engine> makeEngine(const TestEngineOptions& o = {});

// The folder with fixture scenes and templates (tests/fixtures).
std::string fixturesDir();
// The repository's root folder.
std::string sourceDir();

// Builds a scene from JSON text (a raw string in the test); fails the test on a load error.
void loadScene(Engine& e, const std::string& json, const std::string& name = "Test");
// Steps `n` frames of `dt` seconds.
void step(Engine& e, int n = 1, double dt = 1.0 / 60.0);
// Feeds `text` (script lines, "at FRAME ...", with frames counted from frame `from`) to the
// script player and runs frames of `dt` until frame `from + until` has run. Fails the test on a
// line that does not parse or a tap that found nothing to tap.
void runScript(Engine& e, const std::string& text, uint64_t until, uint64_t from = 0,
               double dt = 1.0 / 60.0);

// The screen-aligned box around a UI element's (possibly turned) rectangle, in pixels.
struct ScreenBox {
  Vec2 min{0, 0}, max{0, 0};
};
ScreenBox screenBox(const SceneObject& uiElement);

// A screen a layout test tries: a name for its failure messages and its size in pixels.
struct ScreenShape {
  const char* name;
  int width, height;
};
void setScreen(Engine& e, const ScreenShape& shape);

}  // namespace bp::test

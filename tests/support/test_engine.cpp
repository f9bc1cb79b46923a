/*
 * Builds engines for tests and advances them frame by frame with a dt the caller picks. The
 * helpers keep no state of their own: it all lives in the Engine, which the caller of makeEngine
 * owns. loadScene and runScript check with ASSERT macros, which leave the helper but not the test
 * that called it, so a test runs on after a failed load unless it checks for that.
 */
#include "tests/support/test_engine.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/script_player.h"

namespace bp::test {

std::string sourceDir() { return BAYPARK_SOURCE_DIR; }
std::string fixturesDir() { return sourceDir() + "/tests/fixtures"; }

std::unique_ptr<Engine> makeEngine(const TestEngineOptions& o) {
  RuntimeConfig rc;
  rc.assetRoots = defaultAssetRoots();
  if (o.fixturesFirst)
    rc.assetRoots.insert(rc.assetRoots.begin(), fixturesDir());
  else
    rc.assetRoots.push_back(fixturesDir());
  rc.echoLog = o.echoLog;
  rc.headless = true;
  auto e = createEngine(rc);
  // Set before a scene is loaded, so the scene's objects find the choice already made.
  if (o.controlsChosen) storeOf(*e).setInt("ControlChosen", 3);
  return e;
}

void loadScene(Engine& e, const std::string& json, const std::string& name) {
  nlohmann::json doc;
  auto r = parseSceneJson(json, name + ".json", doc);
  ASSERT_TRUE(r.ok) << r.error;
  auto l = e.scenes().loadFromJson(name, doc, name + ".json");
  ASSERT_TRUE(l.ok) << l.error;
}

void step(Engine& e, int n, double dt) {
  for (int i = 0; i < n; ++i) e.frame(dt);
}

void runScript(Engine& e, const std::string& text, uint64_t until, uint64_t from, double dt) {
  std::string shifted;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string at, rest;
    uint64_t frame = 0;
    words >> at >> frame;
    // The rest keeps its leading space: with from = 100, "at 5 tap X" becomes "at 105 tap X".
    std::getline(words, rest);
    shifted += "at " + std::to_string(from + frame) + rest + "\n";
  }
  std::string error;
  ASSERT_TRUE(e.service<ScriptPlayer>()->load(shifted, "test", e.types(), error)) << error;
  while (e.time().frameCount() <= from + until) e.frame(dt);
  ASSERT_FALSE(e.service<ScriptPlayer>()->failed()) << "a scripted tap found nothing to tap";
}

void setScreen(Engine& e, const ScreenShape& shape) {
  e.screen().width = shape.width;
  e.screen().height = shape.height;
}

ScreenBox screenBox(const SceneObject& o) {
  const RectTransform* r = o.getComponent<RectTransform>();
  EXPECT_NE(r, nullptr) << o.name() << " is not a UI element";
  if (!r) return {};
  const auto c = r->worldCorners();
  // Starts from a real corner, since a box started at zero would stretch to the origin.
  ScreenBox b{Vec2(c[0]), Vec2(c[0])};
  for (const Vec3& p : c) {
    b.min = glm::min(b.min, Vec2(p));
    b.max = glm::max(b.max, Vec2(p));
  }
  return b;
}

}  // namespace bp::test

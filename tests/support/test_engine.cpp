#include "tests/support/test_engine.h"

#include <gtest/gtest.h>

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

}  // namespace bp::test

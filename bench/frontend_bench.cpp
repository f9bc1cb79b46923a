// The front-end scenes: loading each one (read, parse, build, first frame), one headless frame of
// each menu once it has settled (nothing but the UI moves there), and one headless frame of the
// city scene "GameCity".

#include <benchmark/benchmark.h>

#include <string>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"

namespace {

std::unique_ptr<bp::Engine> engine() {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  // A returning player: the first-run defaults are in, the chase camera does not reload.
  bp::Store& store = bp::storeOf(*e);
  store.setInt("FirstRun", 3);
  store.setInt("Sound", 1);
  store.setInt("Loaded", 3);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls
  return e;
}

const char* const kScenes[] = {"Splash", "MainMenu", "CarSelection", "LevelSelection", "GameCity"};

void BM_SceneLoad(benchmark::State& state) {
  const std::string name = kScenes[state.range(0)];
  auto e = engine();
  if (!e->scenes().exists(name)) {
    state.SkipWithError(("no scene " + name).c_str());
    return;
  }
  state.SetLabel(name);
  for (auto _ : state) {
    bp::storeOf(*e).setInt("Loaded", 3);
    if (!e->scenes().loadNow(name)) {
      state.SkipWithError("load failed");
      return;
    }
    e->frame(1.0 / 60.0);  // the components start
  }
}
BENCHMARK(BM_SceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_MenuFrameHeadless(benchmark::State& state) {
  const std::string name = kScenes[state.range(0)];
  auto e = engine();
  if (!e->scenes().loadNow(name)) {
    state.SkipWithError(("no scene " + name).c_str());
    return;
  }
  state.SetLabel(name);
  for (int i = 0; i < 120; ++i) e->frame(1.0 / 60.0);
  for (auto _ : state) e->frame(1.0 / 60.0);
}
BENCHMARK(BM_MenuFrameHeadless)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

void BM_GameCityFrameHeadless(benchmark::State& state) {
  auto e = engine();
  if (!e->scenes().exists("GameCity")) {
    state.SkipWithError("no scene GameCity");
    return;
  }
  bp::storeOf(*e).setInt("Currentlevelcity", static_cast<int>(state.range(0)));
  e->scenes().loadNow("GameCity");
  for (int i = 0; i < 60; ++i) e->frame(1.0 / 60.0);
  for (auto _ : state) e->frame(1.0 / 60.0);
}
BENCHMARK(BM_GameCityFrameHeadless)->Arg(0)->Arg(29)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

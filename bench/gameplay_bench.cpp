// The "GamePlay" scene: one frame headless (game logic and physics), one frame rendered offscreen
// at 1280 x 720, and entering the scene including the reload its chase camera asks for; the
// driving aids' share: the parking sensors and the wheel path per frame headless, and a frame at
// quality 3 with and without the reversing camera's picture; 3,000 frames of a level standing and
// driving, at 60 and at 50 frames a second, beside bare Bullet. The bus
// levels ("MainLevel", "MainLevelNight"): a frame headless, a frame rendered by day and by night
// (the lit lamps and head lights), and entering the scene. And the keyboard's share of a driving
// frame: every action's keys looked up in the player's key map.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <string_view>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/controls/key_map.h"
#include "game/level/path_arc.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/parking_sensors.h"

namespace {

// An engine a second into `scene`, with `levelKey` = level (and NightMode on for the night scene).
std::unique_ptr<bp::Engine> sceneEngine(bool render, const char* scene, const char* levelKey, int level) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = render;
  rc.offscreen = true;
  rc.width = 1280;
  rc.height = 720;
  auto e = bp::createEngine(rc);
  bp::Store& store = bp::storeOf(*e);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls
  store.setInt(levelKey, level);
  store.setInt("car", 0);
  store.setInt("Loaded", 3);
  store.setInt("NightMode", std::string_view(scene) == "MainLevelNight" ? 3 : 0);
  e->scenes().loadNow(scene);
  for (int i = 0; i < 60; ++i) e->frame(1.0 / 60.0);
  return e;
}

std::unique_ptr<bp::Engine> gamePlayEngine(bool render, int level) {
  return sceneEngine(render, "GamePlay", "Currentlevel", level);
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One rendered frame of the engine, read back so the GPU work is finished (as every earlier
// figure of this bench was taken). The benchmark's own CPU time is the main thread's; the software
// renderer draws on threads of its own, so the CPU of every thread of the process is counted
// beside it, and the peak resident size of the run.
void renderFrames(benchmark::State& state, bp::Engine& e) {
  auto* renderer = e.service<bp::Renderer>();
  if (!renderer || !renderer->hasGpu()) {
    state.SkipWithError("no offscreen GL ES 3 context");
    return;
  }
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) {
    e.frame(1.0 / 60.0);
    benchmark::DoNotOptimize(renderer->readPixels().rgba.size());
  }
  const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["cpu_all_threads_ms"] = (processCpuSeconds() - cpu0) * 1000 / frames;
  state.counters["draws"] = renderer->stats().drawCalls;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_GamePlayFrameHeadless(benchmark::State& state) {
  auto e = gamePlayEngine(false, static_cast<int>(state.range(0)));
  for (auto _ : state) e->frame(1.0 / 60.0);
}
BENCHMARK(BM_GamePlayFrameHeadless)->Arg(1)->Arg(18)->Unit(benchmark::kMicrosecond);

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// How the 3,000 frames run: the frame rate, and whether the player's car stands or drives
// (throttle and some steering held, as the peer's vehicle drives round; bare Bullet's copy of the
// world has no wheels to drive it, so its figure is the standing world's).
struct ThreeThousandFramesRun {
  double fps = 60;
  bool drive = false;
};

// 3,000 headless frames of a level (50 simulated seconds at 60 frames a second), beside bare
// Bullet stepping the same world for the same simulated time in a second engine: CPU milliseconds
// per simulated second of each, and their ratio, read in one run. Physics steps at 50 Hz in
// every variant.
void threeThousandFrames(benchmark::State& state, ThreeThousandFramesRun run) {
  constexpr int kFrames = 3000;
  const double kDt = 1.0 / run.fps;
  const int steps = static_cast<int>(kFrames * kDt / bp::Time::kFixedStep + 0.5);
  auto ours = gamePlayEngine(false, static_cast<int>(state.range(0)));
  auto bare = gamePlayEngine(false, static_cast<int>(state.range(0)));
  bp::PhysicsWorld* bareWorld = bare->service<bp::PhysicsWorld>();
  CarInput* input = ours->scene().findComponent<CarInput>();
  bp::SceneObject* car = ours->findWithTag("Player");
  bp::Rigidbody* carBody = car ? car->getComponent<bp::Rigidbody>() : nullptr;
  if (run.drive) {
    if (!input || !input->started || !carBody) {
      state.SkipWithError("the car's input has not started");
      return;
    }
    input->applyMode(0);  // the arrows: nothing but the bench steers
    input->Throttle();
  }
  double oursCpu = 0, bareCpu = 0, speedSum = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    const double t0 = threadCpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
      // Held at 0.6 the car circles the lot at about 14 m/s without meeting a wall.
      if (run.drive) input->SteerInput = 0.6f;
      ours->frame(kDt);
      if (run.drive) speedSum += glm::length(carBody->velocity());
    }
    const double t1 = threadCpuSeconds();
    for (int i = 0; i < steps; ++i) bareWorld->stepBulletOnly(static_cast<float>(bp::Time::kFixedStep));
    const double t2 = threadCpuSeconds();
    oursCpu += t1 - t0;
    bareCpu += t2 - t1;
    ++rounds;
  }
  const double simulated = kFrames * kDt * static_cast<double>(rounds);
  state.counters["game_ms_per_sim_s"] = oursCpu * 1000 / simulated;
  state.counters["bullet_ms_per_sim_s"] = bareCpu * 1000 / simulated;
  state.counters["ratio"] = bareCpu > 0 ? oursCpu / bareCpu : 0;
  // A car that crashed to a stop would make the driving run an idle one: its mean speed shows.
  if (run.drive) state.counters["car_mean_speed"] = speedSum / (kFrames * static_cast<double>(rounds));
}

void BM_GamePlayThreeThousandFrames(benchmark::State& state) { threeThousandFrames(state, {}); }
BENCHMARK(BM_GamePlayThreeThousandFrames)->Arg(1)->Arg(18)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same at the peer's 50 frames a second (one physics step a frame; 60 simulated seconds).
void BM_GamePlayThreeThousandFramesAt50(benchmark::State& state) { threeThousandFrames(state, {50, false}); }
BENCHMARK(BM_GamePlayThreeThousandFramesAt50)->Arg(1)->Arg(18)->Iterations(1)->Unit(benchmark::kMillisecond);

// Driving, at 60 and at 50 frames a second (the second argument).
void BM_GamePlayThreeThousandFramesDriving(benchmark::State& state) {
  threeThousandFrames(state, {static_cast<double>(state.range(1)), true});
}
BENCHMARK(BM_GamePlayThreeThousandFramesDriving)
    ->Args({1, 60})
    ->Args({1, 50})
    ->Args({18, 60})
    ->Args({18, 50})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GamePlayFrameRendered(benchmark::State& state) {
  auto e = gamePlayEngine(true, static_cast<int>(state.range(0)));
  renderFrames(state, *e);
}
BENCHMARK(BM_GamePlayFrameRendered)->Arg(1)->Arg(18)->Unit(benchmark::kMillisecond);

// Level 1 rendered at each quality level (the argument), 0 cheapest to 5 dearest.
void BM_GamePlayFrameRenderedQuality(benchmark::State& state) {
  auto e = gamePlayEngine(true, 1);
  e->screen().setQualityLevel(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) e->frame(1.0 / 60.0);
  renderFrames(state, *e);
}
BENCHMARK(BM_GamePlayFrameRenderedQuality)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The parking sensors' casts and beeps and the wheel path's prediction and mesh, once each, as a
// frame runs them (the wheel path switched on), in level 1 (18: a level with more around).
void BM_DriveAidsPerFrame(benchmark::State& state) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = false;
  auto e = bp::createEngine(rc);
  bp::Store& store = bp::storeOf(*e);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls
  store.setInt("Currentlevel", static_cast<int>(state.range(0)));
  store.setInt("car", 0);
  store.setInt("Loaded", 3);
  store.setInt("PathArc", 3);
  e->scenes().loadNow("GamePlay");
  for (int i = 0; i < 60; ++i) e->frame(1.0 / 60.0);
  auto* sensors = e->scene().findComponent<ParkingSensors>();
  auto* arc = e->scene().findComponent<PathArc>();
  if (!sensors || !arc || !sensors->sensing() || !arc->showing()) {
    state.SkipWithError("the driving aids are not running");
    return;
  }
  for (auto _ : state) {
    sensors->update();
    arc->lateUpdate();
  }
}
BENCHMARK(BM_DriveAidsPerFrame)->Arg(1)->Arg(18)->Unit(benchmark::kMicrosecond);

// What CarInput asks of the key map each frame: held for the driving actions, pressed for the
// button keys (all nine, both ways, as an upper bound), with two keys down.
void BM_KeyMapLookupsPerFrame(benchmark::State& state) {
  bp::Input in;
  in.setKey(bp::Key::W, true);
  in.setKey(bp::Key::D, true);
  in.beginFrame();
  KeyMap map = KeyMap::defaults();
  map.bind(KeyAction::Throttle, 2, bp::Key::T);
  for (auto _ : state) {
    int n = 0;
    for (int a = 0; a < kKeyActions; ++a) {
      n += map.held(in, static_cast<KeyAction>(a));
      n += map.pressed(in, static_cast<KeyAction>(a));
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_KeyMapLookupsPerFrame)->Unit(benchmark::kNanosecond);

// A frame at quality 3 with the reverse gear in, the reversing camera's picture off (0) or on (1).
void BM_ReversingCameraRendered(benchmark::State& state) {
  auto e = gamePlayEngine(true, 1);
  bp::storeOf(*e).setInt("ReversingCamera", state.range(0) ? 3 : 0);
  e->screen().setQualityLevel(3);
  if (auto* input = e->scene().findComponent<CarInput>()) input->ToggleReverse();
  for (int i = 0; i < 3; ++i) e->frame(1.0 / 60.0);
  renderFrames(state, *e);
}
BENCHMARK(BM_ReversingCameraRendered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the request to the reloaded copy running: the first copy asks for the reload ("Loaded"
// absent), the second goes on.
void BM_GamePlayLoadWithReload(benchmark::State& state) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  bp::Store& store = bp::storeOf(*e);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls
  for (auto _ : state) {
    store.setInt("Loaded", 7);
    e->scenes().loadNow("GamePlay");
    e->frame(1.0 / 60.0);  // the chase camera starts and asks for the reload
    e->frame(1.0 / 60.0);  // the reloaded copy starts
    benchmark::DoNotOptimize(e->scene().name());
  }
}
BENCHMARK(BM_GamePlayLoadWithReload)->Unit(benchmark::kMillisecond);

// The same from the main menu, as a player starts a level: the level's file is parsed once (the
// menu was the last scene read), the menu torn down, and the reload reads the kept document.
void BM_GamePlayLoadFromMenu(benchmark::State& state) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  bp::Store& store = bp::storeOf(*e);
  for (auto _ : state) {
    state.PauseTiming();
    e->scenes().loadNow("MainMenu");
    e->frame(1.0 / 60.0);
    store.setInt("Loaded", 7);
    state.ResumeTiming();
    e->scenes().loadNow("GamePlay");
    e->frame(1.0 / 60.0);
    e->frame(1.0 / 60.0);
    benchmark::DoNotOptimize(e->scene().name());
  }
}
BENCHMARK(BM_GamePlayLoadFromMenu)->Unit(benchmark::kMillisecond);

// Bus level 8 (the wash bay), as the level list opens it.
void BM_BusLevelFrameHeadless(benchmark::State& state) {
  auto e = sceneEngine(false, "MainLevel", "BusLevelID", 7);
  for (auto _ : state) e->frame(1.0 / 60.0);
}
BENCHMARK(BM_BusLevelFrameHeadless)->Unit(benchmark::kMicrosecond);

// Argument 0: by day; 1: by night.
void BM_BusLevelFrameRendered(benchmark::State& state) {
  auto e = sceneEngine(true, state.range(0) ? "MainLevelNight" : "MainLevel", "BusLevelID", 7);
  renderFrames(state, *e);
}
BENCHMARK(BM_BusLevelFrameRendered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BusLevelLoad(benchmark::State& state) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  bp::Store& store = bp::storeOf(*e);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls
  store.setInt("BusLevelID", 7);
  for (auto _ : state) {
    store.setInt("Loaded", 3);
    e->scenes().loadNow("MainLevel");
    e->frame(1.0 / 60.0);  // the loaders show the level and make the bus
    benchmark::DoNotOptimize(e->scene().name());
  }
}
BENCHMARK(BM_BusLevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

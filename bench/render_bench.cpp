// Frames of 500 lit, shadow-casting meshes at 1280 x 720 on the offscreen surface (quality 3:
// sun shadows, a 1024 map), and of a real level with and without the camera's image effects.
// Reports the time of Engine::frame, which includes the draw.

#include <benchmark/benchmark.h>

#include "app/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"

namespace {

// An engine drawing 1280 x 720 offscreen; nullptr (and the benchmark skipped) without a GPU.
std::unique_ptr<bp::Engine> offscreenEngine(benchmark::State& state) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = true;
  rc.offscreen = true;
  rc.width = 1280;
  rc.height = 720;
  auto engine = bp::createEngine(rc);
  auto* renderer = engine->service<bp::Renderer>();
  if (!renderer || !renderer->hasGpu()) {
    state.SkipWithError("no offscreen GL ES 3 context");
    return nullptr;
  }
  // The controls were chosen: a level runs at once, without the choice over it.
  bp::storeOf(*engine).setInt("ControlChosen", 3);
  return engine;
}

void renderFrames(benchmark::State& state) {
  auto engine = offscreenEngine(state);
  if (!engine) return;
  auto* renderer = engine->service<bp::Renderer>();
  engine->screen().setQualityLevel(static_cast<int>(state.range(0)));
  bp::Scene& s = engine->scene();
  auto& cam = s.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 12, -30});
  cam.transform().setEulerAngles({25, 0, 0});
  cam.addComponent<bp::Camera>();
  auto& sun = s.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  auto& light = sun.addComponent<bp::Light>();
  light.type = bp::LightType::Directional;
  light.shadows = true;
  auto& ground = s.createObject("Ground");
  ground.transform().setLocalScale({8, 1, 8});
  ground.addComponent<bp::MeshRenderer>().setMesh(engine->assets().load<bp::Mesh>("Plane"));
  const char* meshes[] = {"Box", "Cylinder", "Sphere", "Ramp"};
  for (int i = 0; i < 500; ++i) {
    auto& o = s.createObject("Mesh");
    o.transform().setPosition({(i % 25) * 2.0f - 24.0f, 0.5f, (i / 25) * 2.0f - 10.0f});
    auto& r = o.addComponent<bp::MeshRenderer>();
    r.setMesh(engine->assets().load<bp::Mesh>(meshes[i % 4]));
    r.color = bp::Color((i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1);
  }
  engine->frame(1.0 / 60.0);
  for (auto _ : state) {
    engine->frame(1.0 / 60.0);
    // Wait for the GPU so the time is the frame's, not the command queue's.
    benchmark::DoNotOptimize(renderer->readPixels().rgba.size());
  }
  state.counters["draws"] = renderer->stats().drawCalls;
  state.counters["shadowCasters"] = renderer->stats().shadowCasters;
}
BENCHMARK(renderFrames)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A real level (parking level 6 from the chase camera) at 1280 x 720 on the offscreen surface,
// quality 3, with the camera's image effects: 0 none, 1 colour grading, 2 sun shafts, 3 both.
// The share of the frame an effect costs is (time with it - time without) / time with it.
void levelWithEffects(benchmark::State& state) {
  auto engine = offscreenEngine(state);
  if (!engine) return;
  auto* renderer = engine->service<bp::Renderer>();
  const int which = static_cast<int>(state.range(0));
  bp::Store& store = bp::storeOf(*engine);
  store.setInt("FirstRun", 3);
  store.setInt("Loaded", 3);
  store.setInt("Currentlevel", 5);
  store.setInt("Resolution", 720);
  store.setInt("ColorEffects", which & 1 ? 3 : 0);
  store.setInt("SunShaft", which & 2 ? 3 : 0);
  if (!engine->scenes().loadNow("GamePlay").ok) {
    state.SkipWithError("GamePlay does not load");
    return;
  }
  for (int i = 0; i < 5; ++i) engine->frame(1.0 / 60.0);
  for (auto _ : state) {
    engine->frame(1.0 / 60.0);
    benchmark::DoNotOptimize(renderer->readPixels().rgba.size());
  }
  state.counters["draws"] = renderer->stats().drawCalls;
}
BENCHMARK(levelWithEffects)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

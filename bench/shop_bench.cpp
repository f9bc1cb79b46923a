// The vehicle shop and a garage: entering each scene up to its first frame; and a 2048 x 2048
// number-plate picture: reading and decoding it (the background worker's part), the main thread's
// part while it loads (every frame from the request to the plate showing), and the first rendered
// frame that draws it (its upload to the GPU).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "app/runtime.h"
#include "engine/core/device_storage.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/image_io.h"
#include "engine/render/image_request.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "game/frontend/plate_loader.h"

namespace {

namespace fs = std::filesystem;

void loadScene(benchmark::State& state, const char* scene) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  for (auto _ : state) {
    e->scenes().loadNow(scene);
    e->frame(1.0 / 60.0);  // everything starts; the garage spawns its vehicle
    benchmark::DoNotOptimize(e->scene().name());
  }
}
void BM_LoadShop(benchmark::State& state) { loadScene(state, "CarSelection"); }
void BM_LoadCarGarage(benchmark::State& state) { loadScene(state, "CarGarage"); }
void BM_LoadTruckGarage(benchmark::State& state) { loadScene(state, "TruckGarage"); }
BENCHMARK(BM_LoadShop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCarGarage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTruckGarage)->Unit(benchmark::kMillisecond);

// A photo-like 2048 x 2048 PNG (noise compresses badly, as a photo does) in a plate folder.
const fs::path& plateFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / "baypark-shop-bench" / "shared" / "VizIravare" / "Plate";
    fs::create_directories(f);
    bp::Image img = bp::solidImage(2048, 2048, 0, 0, 0);
    std::mt19937 rng(7);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      for (int c = 0; c < 3; ++c) img.rgba[i + c] = static_cast<uint8_t>(rng() >> 24);
    std::string error;
    bp::writePng(img, f / "plate.png", error);
    return f;
  }();
  return folder;
}

void BM_Plate2048Decode(benchmark::State& state) {
  const fs::path file = plateFolder() / "plate.png";
  for (auto _ : state) {
    bp::ImageResult r = bp::loadLocalImage("file://" + file.string(), plateFolder());
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.texture);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_Plate2048Decode)->Unit(benchmark::kMillisecond);

// The main thread while a plate loads: a vehicle's PlateLoader, frames run back to back (with a
// short sleep between, as vsync would leave) until the picture is on the plate. Reported: the
// main thread's total and its longest frame.
void BM_Plate2048MainThread(benchmark::State& state) {
  const bool render = state.range(0) != 0;
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = render;
  rc.offscreen = true;
  rc.sharedStorage = plateFolder().parent_path().parent_path();
  auto e = bp::createEngine(rc);
  if (render && (!e->service<bp::Renderer>() || !e->service<bp::Renderer>()->hasGpu())) {
    state.SkipWithError("no offscreen GL ES 3 context");
    return;
  }
  double longest = 0, total = 0, upload = 0;
  int frames = 0;
  std::vector<double> others;
  for (auto _ : state) {
    e->scenes().loadNow("CarGarage");
    e->frame(1.0 / 60.0);
    bp::SceneObject* car = e->findWithTag("Player");
    auto* plates = car ? car->getComponentInChildren<PlateLoader>() : nullptr;
    if (!plates) {
      state.SkipWithError("no PlateLoader on the vehicle");
      return;
    }
    auto* front = plates->target1->getComponent<bp::MeshRenderer>();
    // Until the plate shows, and one frame more (the upload happens when it is first drawn).
    for (int extra = 0; extra < 2;) {
      const auto t0 = std::chrono::steady_clock::now();
      e->frame(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, ms);
      total += ms;
      ++frames;
      if (extra == 1) {
        upload = std::max(upload, ms);  // the first frame that draws the new picture
      } else {
        others.push_back(ms);
      }
      if (front->sharedMaterial() && front->sharedMaterial()->mainTexture()) ++extra;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::sort(others.begin(), others.end());
  state.counters["longest_frame_ms"] = longest;
  state.counters["median_frame_ms"] = others.empty() ? 0 : others[others.size() / 2];
  state.counters["first_draw_frame_ms"] = upload;
  state.counters["main_thread_ms_per_load"] = total / static_cast<double>(state.iterations());
  state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Plate2048MainThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

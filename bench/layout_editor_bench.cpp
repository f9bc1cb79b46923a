// The control layout editor's continuous saving, on the real LayoutEditor scene with the store on
// disk:
//  - BM_SixtySecondDrag: a finger drags the accelerator back and forth for 60 seconds of frames
//    (3,600 at 60 a second) while the brake's two sliders are shown, so every frame writes the
//    position and both slider values. Reports how many times the store committed to disk
//    (commits, and commits_per_second of game time) and the whole frame's cost.
//  - BM_EditorWritesPerFrame: only the editor's own per-frame work on the main thread (recording
//    the dragged control's position and the two shown sliders saving their values), as one
//    iteration.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/buttonset.h"
#include "game/controls/slider_editors.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

class BenchFolder {
 public:
  BenchFolder()
      : path_(std::filesystem::temp_directory_path() / ("baypark-layout-bench-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path file() const { return path_ / "saved-state.db"; }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<bp::Engine> openEditor(const BenchFolder& folder) {
  bp::RuntimeConfig rc;
  rc.storeFile = folder.file();
  rc.echoLog = false;
  auto e = bp::createEngine(rc);
  if (!e->scenes().loadNow("LayoutEditor").ok) return nullptr;
  for (int i = 0; i < 70; ++i) e->frame(kDt);  // past the first second: the editor is settled
  return e;
}

bp::Vec2 centre(bp::Engine& e, const std::string& path) {
  const auto c = e.scene().findByPath(path)->getComponent<bp::RectTransform>()->worldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

void tap(bp::Engine& e, bp::Vec2 p) {
  bp::Input& in = *e.service<bp::Input>();
  in.mouseMove(p);
  in.mouseButtonEvent(true, p);
  e.frame(kDt);
  in.mouseButtonEvent(false, p);
  e.frame(kDt);
}

void BM_SixtySecondDrag(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder;
    auto e = openEditor(folder);
    if (!e) {
      state.SkipWithError("LayoutEditor did not load");
      return;
    }
    tap(*e, centre(*e, "HUD/Controls/Brake"));
    bp::Input& in = *e->service<bp::Input>();
    bp::Store& store = *e->service<bp::Store>();
    const bp::Vec2 start = centre(*e, "HUD/Controls/Accelerator");
    in.mouseMove(start);
    in.mouseButtonEvent(true, start);
    e->frame(kDt);
    state.ResumeTiming();

    constexpr int kFrames = 3600;
    int commits = 0;
    for (int f = 0; f < kFrames; ++f) {
      // Back and forth over 200 pixels, 4 pixels a frame.
      const float phase = static_cast<float>(f % 100) / 50.0f;
      const float x = phase < 1 ? -200 * phase : -200 * (2 - phase);
      in.mouseMove(start + bp::Vec2(x - 6, 0));
      e->frame(kDt);
      // Every frame of the drag writes, so a frame that ends with nothing pending committed.
      if (!store.hasPendingChanges()) ++commits;
    }

    state.PauseTiming();
    if (!buttonset::move) state.SkipWithError("the drag ended early");
    in.mouseButtonEvent(false, in.mousePosition());
    e->frame(kDt);
    state.counters["commits"] = commits;
    state.counters["commits_per_second"] = commits / (kFrames * kDt);
    state.counters["frame_us"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SixtySecondDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorWritesPerFrame(benchmark::State& state) {
  BenchFolder folder;
  auto e = openEditor(folder);
  if (!e) {
    state.SkipWithError("LayoutEditor did not load");
    return;
  }
  tap(*e, centre(*e, "HUD/Controls/Brake"));
  bp::SceneObject* editor = e->scene().findByPath("Editor");
  auto* recorder = editor->getComponent<buttonset>();
  auto* scale = e->scene().findByPath("Panel/Card/Size/Sliders/Scale1")->getComponent<buttonScale>();
  auto* alpha = e->scene().findByPath("Panel/Card/Opacity/Sliders/Opacity1")->getComponent<buttonAlpha>();
  bp::Transform& brake = e->scene().findByPath("HUD/Controls/Brake")->transform();
  const bp::Vec3 home = brake.position();
  buttonset::move = true;
  int frame = 0;
  for (auto _ : state) {
    brake.setPosition(home + bp::Vec3(static_cast<float>(++frame % 100), 0, 0));
    recorder->update();
    scale->update();
    alpha->update();
  }
  buttonset::move = false;
  state.counters["writes_per_frame"] = 8;
}
BENCHMARK(BM_EditorWritesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

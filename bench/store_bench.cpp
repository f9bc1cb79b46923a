// The saved-state store under the control-layout editor's load: 40 float writes with distinct
// keys every frame, and the flush that writes them out.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

// Four values for each of the ten on-screen controls.
std::array<std::string, 40> layoutKeys() {
  std::array<std::string, 40> keys;
  const char* prefixes[] = {"ButtonX", "ButtonY", "s", "t"};
  for (int p = 0; p < 4; ++p)
    for (int c = 0; c < 10; ++c) keys[p * 10 + c] = prefixes[p] + std::to_string(c);
  return keys;
}

class BenchFolder {
 public:
  BenchFolder()
      : path_(std::filesystem::temp_directory_path() / ("baypark-store-bench-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path file() const { return path_ / "save.db"; }

 private:
  std::filesystem::path path_;
};

void writeLayout(bp::Store& store, const std::array<std::string, 40>& keys, int frame) {
  for (size_t i = 0; i < keys.size(); ++i) store.setFloat(keys[i], static_cast<float>(frame) + 0.01f * i);
}

// One editor frame at 60 frames a second: 40 changed floats, then flushIfDue (one flush a second).
void runFrames(benchmark::State& state, bp::Store& store) {
  auto keys = layoutKeys();
  int frame = 0;
  for (auto _ : state) {
    writeLayout(store, keys, ++frame);
    store.flushIfDue(frame / 60.0);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["flushes"] = benchmark::Counter(static_cast<double>(frame / 60));
}

void BM_EditorFrameOnDisk(benchmark::State& state) {
  BenchFolder folder;
  bp::Log log;
  log.setEcho(false);
  auto store = bp::Store::open(folder.file(), log);
  runFrames(state, *store);
}
BENCHMARK(BM_EditorFrameOnDisk)->Unit(benchmark::kMicrosecond);

void BM_EditorFrameInMemory(benchmark::State& state) {
  bp::Log log;
  log.setEcho(false);
  auto store = bp::Store::inMemory(log);
  runFrames(state, *store);
}
BENCHMARK(BM_EditorFrameInMemory)->Unit(benchmark::kMicrosecond);

// One flush of 40 changed floats: one transaction, fsync included.
void BM_Flush40ChangedFloats(benchmark::State& state) {
  BenchFolder folder;
  bp::Log log;
  log.setEcho(false);
  auto store = bp::Store::open(folder.file(), log);
  auto keys = layoutKeys();
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writeLayout(*store, keys, ++frame);
    state.ResumeTiming();
    if (!store->flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_Flush40ChangedFloats)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The start of the game binary as a player sees it: from starting the process to its first
// frame on the screen (rendered "GamePlay" level 1, 1280 x 720), and the peak memory of the run.
// Each iteration starts build/baypark, timing from just before the process starts to the moment
// its "first frame presented after N ms" line arrives (the picture finished by GL; nothing after
// it, such as a screenshot, counts). Cold: a fresh data dir, so no shader cache; warm: the data
// dir of an earlier run, whose shader cache a returning player has. Counters per run:
// first_frame_ms (measured here), game_ms (the game's own figure, from its static start),
// main_cpu_ms (the CPU its main thread had used by then: what the start costs apart from waiting
// for a core on a busy machine), peak_MB (maximum resident set) and cpu_s (user + system time of
// all its threads over the whole run).
// Headless runs the same scene with no GL at all, for the share of memory that is the game's own.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
  double firstFrameMs = -1, gameMs = -1, mainCpuMs = -1, peakMb = 0, cpuSeconds = 0;
  bool ok = false;
};

// Runs the game for 60 frames (a second of play) with `dataDir`, reading its log from stderr.
Run runGame(const fs::path& dataDir, bool headless) {
  std::vector<std::string> args = {BAYPARK_BINARY, "--scene", "GamePlay", "--set", "Currentlevel=1", "--set",
                                   "Loaded=3", "--no-ads", "--windowed", "1280x720", "--frames", "60",
                                   "--data-dir", dataDir.string()};
  if (headless) args.emplace_back("--headless");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Run r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    close(fds[0]);
    unsetenv("MESA_SHADER_CACHE_DIR");  // the game's own cache under the data dir, as a player has it
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return r;
  }
  FILE* log = fdopen(fds[0], "r");
  constexpr const char* kLine = "first frame presented after ";
  char line[4096];
  while (log && std::fgets(line, sizeof line, log)) {
    if (r.firstFrameMs >= 0) continue;
    if (const char* at = std::strstr(line, kLine)) {
      r.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      r.gameMs = std::atof(at + std::strlen(kLine));
      if (const char* cpu = std::strstr(at, "main thread CPU ")) r.mainCpuMs = std::atof(cpu + std::strlen("main thread CPU "));
    }
  }
  if (log) std::fclose(log);
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return r;
  r.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  r.cpuSeconds = seconds(ru.ru_utime) + seconds(ru.ru_stime);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (headless || r.firstFrameMs >= 0);
  return r;
}

fs::path freshDir() {
  std::string tmpl = (fs::temp_directory_path() / "baypark-start-bench-XXXXXX").string();
  return mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
}

void report(benchmark::State& state, const Run& r) {
  if (!r.ok) {
    state.SkipWithError("the game did not run to its first frame");
    return;
  }
  state.SetIterationTime(r.firstFrameMs / 1000.0);
  state.counters["first_frame_ms"] = r.firstFrameMs;
  state.counters["game_ms"] = r.gameMs;
  state.counters["main_cpu_ms"] = r.mainCpuMs;
  state.counters["peak_MB"] = r.peakMb;
  state.counters["cpu_s"] = r.cpuSeconds;
}

// Argument 0: cold (a fresh data dir every run); 1: warm (the cache of a run before).
void BM_StartToFirstFrame(benchmark::State& state) {
  const bool warm = state.range(0) == 1;
  fs::path dir = freshDir();
  if (warm) runGame(dir, false);
  for (auto _ : state) {
    if (!warm) {
      fs::remove_all(dir);
      dir = freshDir();
    }
    report(state, runGame(dir, false));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessRun(benchmark::State& state) {
  const fs::path dir = freshDir();
  for (auto _ : state) {
    const Run r = runGame(dir, true);
    if (!r.ok) state.SkipWithError("the headless run failed");
    state.counters["peak_MB"] = r.peakMb;
    state.counters["cpu_s"] = r.cpuSeconds;
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// scripts/soak's player: the headless game, with a store on disk, played at random for a while.
// Every scene in turn and at random, random taps, drags, multi-finger touches, keys, tilt and the
// back key; each minute one line of progress and memory (the resident set and the heap's floor).
//
//   soak_driver MINUTES DATA_DIR [SEED]
//
// Ends with "soak: done FRAMES frames, SCENES scene changes, rss A -> B MB, heap floor C -> D MB
// (minute M to N)", from the first minute after warm-up to the last.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BP_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BP_SOAK_ASAN 1
#endif
#ifdef BP_SOAK_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the sanitizer's runtime, which has this, but not the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace {

double residentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program holds on its heap, apart from what the allocator keeps for reuse: the resident
// set of a sanitized build also holds the sanitizer's own bookkeeping and its quarantine.
double heapInUseMb() {
#ifdef BP_SOAK_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak_driver MINUTES DATA_DIR [SEED]\n");
    return 2;
  }
  const double minutes = std::atof(argv[1]);
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
  std::printf("soak: seed %u\n", seed);
  std::mt19937 rng(seed);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };

  bp::RuntimeConfig rc;
  rc.assetRoots = bp::defaultAssetRoots();
  rc.storeFile = std::filesystem::path(argv[2]) / "saved-state.db";
  rc.echoLog = true;  // to the log file below, not the terminal
  rc.logFile = (std::filesystem::path(argv[2]) / "soak.log").string();
  rc.headless = true;
  auto engine = bp::createEngine(rc);
  bp::Input& input = *engine->service<bp::Input>();
  std::vector<std::string> scenes = engine->scenes().sceneNames();
  if (scenes.empty()) return 2;
  std::printf("soak: %zu scenes:", scenes.size());
  for (const auto& s : scenes) std::printf(" %s", s.c_str());
  std::printf("\n");
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  const double w = engine->screen().width, h = engine->screen().height;
  auto anywhere = [&] { return bp::Vec2(static_cast<float>(uniform(0, w)), static_cast<float>(uniform(0, h))); };

  long frames = 0, changes = 0;
  size_t next = 0;
  int untilChange = 0, minute = 0;
  // The heap's floor is the least it held at any sample in the minute: what stays whatever scene
  // is up. A cache that never evicts or a history that keeps growing lifts it; the resident set of
  // a sanitized build also moves with the allocator's quarantine and what it keeps for reuse.
  double floor = 1e30;
  struct Mark {
    int minute = 0;
    double rss = 0, heap = 0;
  } warm, last;
  bool warmedUp = false;
  struct Finger {
    bool down = false;
    bp::Vec2 at{0, 0}, step{0, 0};
    int left = 0;
  } fingers[3];
  bp::Key held = bp::Key::None;

  while (elapsed() < minutes * 60.0) {
    if (untilChange-- <= 0) {
      // Every scene in order first, then at random.
      const std::string& name = next < scenes.size() ? scenes[next++] : scenes[rng() % scenes.size()];
      engine->scenes().load(name);
      ++changes;
      untilChange = static_cast<int>(uniform(60, 1500));
    }
    // Fingers: a tap is a drag of no frames; drags cross the screen over a few frames.
    for (int f = 0; f < 3; ++f) {
      Finger& fg = fingers[f];
      if (fg.down) {
        if (fg.left-- > 0) {
          fg.at += fg.step;
          if (f == 0) input.mouseMove(fg.at);
          input.touchMove(f, fg.at);
        } else {
          if (f == 0) input.mouseButtonEvent(false, fg.at);
          input.touchUp(f, fg.at);
          fg.down = false;
        }
      } else if (uniform(0, 1) < (f == 0 ? 0.08 : 0.01)) {
        fg.down = true;
        fg.at = anywhere();
        fg.left = uniform(0, 1) < 0.6 ? 0 : static_cast<int>(uniform(1, 40));
        fg.step = bp::Vec2(static_cast<float>(uniform(-30, 30)), static_cast<float>(uniform(-30, 30)));
        if (f == 0) input.mouseButtonEvent(true, fg.at);
        input.touchDown(f, fg.at);
      }
    }
    // Keys: one held at a time, now and then the back key.
    if (uniform(0, 1) < 0.03) {
      if (held != bp::Key::None) input.setKey(held, false);
      held = static_cast<bp::Key>(1 + rng() % (static_cast<unsigned>(bp::Key::Count) - 1));
      if (held == bp::Key::H) held = bp::Key::None;  // the developer's wipe key stays out of it
      if (held != bp::Key::None) input.setKey(held, true);
    }
    if (uniform(0, 1) < 0.02) input.setAcceleration(bp::Vec3(static_cast<float>(uniform(-1.5, 1.5)),
                                                             static_cast<float>(uniform(-1.5, 1.5)),
                                                             static_cast<float>(uniform(-1.5, 1.5))));
    engine->frame(1.0 / 60.0);
    ++frames;
    if (frames % 16 == 0) floor = std::min(floor, heapInUseMb());

    if (elapsed() >= (minute + 1) * 60.0) {
      ++minute;
      last = {minute, residentMb(), floor};
      // Warm once every scene has been up and a minute has passed (the first minute is start-up).
      if (!warmedUp && next >= scenes.size() && minute >= 2) {
        warm = last;
        warmedUp = true;
      }
      std::printf("soak: minute %d, %ld frames, %ld scene changes, rss %.1f MB, heap floor %.1f MB, log %zu lines\n",
                  minute, frames, changes, last.rss, last.heap, engine->log().lines().size());
      std::fflush(stdout);
      floor = 1e30;
    }
  }
  if (minute == 0) last = {0, residentMb(), floor};
  if (!warmedUp) warm = last;
  std::printf("soak: done %ld frames, %ld scene changes, rss %.1f -> %.1f MB, heap floor %.1f -> %.1f MB "
              "(minute %d to %d)\n",
              frames, changes, warm.rss, last.rss, warm.heap, last.heap, warm.minute, last.minute);
  return 0;
}

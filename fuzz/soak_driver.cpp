// scripts/soak's player: the headless game, with a store on disk, played at random for a while.
// Every scene in turn and at random, random taps, drags, multi-finger touches, keys, tilt and the
// back key; each minute one line of memory (resident set) and progress.
//
//   soak_driver MINUTES DATA_DIR [SEED]
//
// Prints "soak: done FRAMES frames, SCENES scene changes, rss START -> END MB (after warm-up)".

#include <unistd.h>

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

namespace {

double residentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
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
  rc.echoLog = false;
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
  double warmRss = -1, lastRss = 0;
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

    if (elapsed() >= (minute + 1) * 60.0 || (warmRss < 0 && elapsed() > std::min(60.0, minutes * 6.0))) {
      lastRss = residentMb();
      if (warmRss < 0 && next >= scenes.size()) warmRss = lastRss;
      if (elapsed() >= (minute + 1) * 60.0) {
        ++minute;
        std::printf("soak: minute %d, %ld frames, %ld scene changes, scene %s, rss %.1f MB\n", minute, frames, changes,
                    engine->scenes().activeSceneName().c_str(), lastRss);
        std::fflush(stdout);
      }
    }
  }
  lastRss = residentMb();
  if (warmRss < 0) warmRss = lastRss;
  std::printf("soak: done %ld frames, %ld scene changes, rss %.1f -> %.1f MB (after warm-up)\n", frames, changes,
              warmRss, lastRss);
  return 0;
}

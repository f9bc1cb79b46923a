// The game binary: command line, backend choice, first scene.

#include <chrono>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/options.h"
#include "app/runtime.h"
#include "app/runner.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/script_player.h"

namespace {

// As early as our code runs (before main, with the other statics): the start of the start-up figure.
const auto kStarted = std::chrono::steady_clock::now();

std::string firstScene(bp::Engine& engine, const bp::Options& o) {
  if (!o.scene.empty()) return o.scene;
  for (const char* name : {"Splash", "GamePlay", "TestScene"})
    if (engine.scenes().exists(name)) return name;
  return "GamePlay";
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Blocks of 1 MB and more (decoded pictures and their mip levels, the GL driver's buffers) come
  // from the system and go straight back: glibc's sliding threshold would rise to the largest
  // block freed so far, and later blocks up to that size would stay behind in the heap when freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  std::string error;
  auto parsed = bp::parseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "baypark: %s\n", error.c_str());
    return 2;
  }
  const bp::Options& o = *parsed;
  if (o.help) {
    std::fputs(bp::optionsHelp().c_str(), stdout);
    return 0;
  }

  bp::RuntimeConfig rc;
  if (!o.assetsDir.empty()) {
    rc.assetRoots = bp::defaultAssetRoots();
    rc.assetRoots.front() = o.assetsDir;
  }
  const std::filesystem::path dataDir = o.dataDir.empty() ? bp::defaultDataDir() : std::filesystem::path(o.dataDir);
  rc.storeFile = dataDir / "saved-state.db";
  // A desktop keeps the device's shared storage (number-plate pictures) beside the saved state.
  rc.sharedStorage = dataDir / "shared";
  rc.gameFiles = dataDir / "files";
  rc.shaderCacheDir = dataDir / "shader-cache";
  rc.logFile = o.logFile;
  rc.devMode = o.dev;
  rc.noAds = o.noAds;
  rc.headless = o.headless;
  rc.render = !o.headless;
  rc.offscreen = false;  // a window when there is a display
  rc.width = o.windowWidth;
  rc.height = o.windowHeight;
  auto engine = bp::createEngine(rc);

  if (!bp::seedStore(bp::storeOf(*engine), o.sets, error)) {
    std::fprintf(stderr, "baypark: %s\n", error.c_str());
    return 2;
  }

  bp::ScriptPlayer* script = engine->service<bp::ScriptPlayer>();
  if (!o.script.empty() && !script->loadFile(o.script, engine->types(), error)) {
    std::fprintf(stderr, "baypark: %s\n", error.c_str());
    return 2;
  }

  bp::Platform& platform = *engine->service<bp::Platform>();
  std::optional<int> frames;
  if (!bp::frameLimit(o, platform.hasWindow(), *script, frames, error)) {
    std::fprintf(stderr, "baypark: %s\n", error.c_str());
    return 2;
  }

  const std::string scene = firstScene(*engine, o);
  if (!engine->scenes().loadNow(scene)) return 1;
  // Asked only now: an offscreen context is made while the scene loads.
  if (!o.headless && !platform.hasGpu()) {
    std::fprintf(stderr, "baypark: no GL ES 3 context (window or offscreen); see the log, or use --headless\n");
    return 2;
  }

  const int status = bp::runFrames(*engine, o, frames, kStarted);

  bp::Store& store = bp::storeOf(*engine);
  store.flush();
  if (o.dumpStore) std::cout << store.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  // A script command that could not run (logged) fails the run, so scripted checks can rely on it.
  return status == 0 && script->failed() ? 1 : status;
}

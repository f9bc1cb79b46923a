#include "app/runtime.h"

#include <cstdlib>
#include <functional>
#include <future>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/deferred_audio_backend.h"
#include "engine/core/background_jobs.h"
#include "engine/core/device_storage.h"
#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/game_files.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_head_start.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "engine/store/store_flusher.h"
#include "engine/ui/script_player.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"

namespace bp {

std::vector<std::filesystem::path> defaultAssetRoots() {
  std::vector<std::filesystem::path> roots;
  const char* a = std::getenv("BAYPARK_ASSETS");
  const char* g = std::getenv("BAYPARK_GEN_ASSETS");
  roots.emplace_back(a && *a ? a : BAYPARK_ASSET_DIR);
  roots.emplace_back(g && *g ? g : BAYPARK_GEN_ASSET_DIR);
  return roots;
}

std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "baypark";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "baypark";
  return std::filesystem::current_path() / ".baypark";
}

namespace {

// Mesa keeps the shaders it compiled in a disk cache and finds them there on the next run, which
// saves most of a start's compile time; it is pointed under the game's data dir before the
// driver loads. A path set from outside wins.
void useShaderCache(const RuntimeConfig& config, Log& log) {
  if (!config.shaderCacheDir) return;
  if (const char* set = std::getenv("MESA_SHADER_CACHE_DIR"); set && *set) return;
  std::error_code ec;
  std::filesystem::create_directories(*config.shaderCacheDir, ec);
  if (ec) {
    log.write("renderer: no shader cache (" + ec.message() + ")");
    return;
  }
  setenv("MESA_SHADER_CACHE_DIR", config.shaderCacheDir->c_str(), 0);
}

std::filesystem::path programFolder(const std::filesystem::path& shaderCache) { return shaderCache / "programs"; }

// The sound device, opened on a worker while the first scene loads: finding one (or finding
// there is none) blocks for tens of milliseconds.
std::unique_ptr<AudioBackend> openAudio(Log& log) {
  return makeDeferredAudioBackend(log, std::async(std::launch::async, [] {
    Log quiet;
    quiet.setEcho(false);
    OpenedAudio opened;
    opened.backend = makeOpenAlAudioBackend(quiet);
    opened.log.assign(quiet.lines().begin(), quiet.lines().end());
    return opened;
  }));
}

// The SDL window when there is a display (and one is wanted), otherwise the headless backend,
// drawing offscreen when a GPU is wanted and EGL can make a context. There, the worker that makes
// the context also does the GL work of the start it can do ahead into `headStart`, which the
// renderer takes with the context.
Platform& addPlatform(Engine& engine, const RuntimeConfig& config,
                      const std::shared_ptr<std::unique_ptr<GlHeadStart>>& headStart) {
  Log& log = engine.log();
  std::string error;
  if (config.render) useShaderCache(config, log);
  if (config.render && !config.offscreen) {
    WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.vsync = config.vsync;
    if (auto w = SdlPlatform::create(engine, wc, error)) {
      Platform& p = engine.addSubsystem(std::move(w));
      engine.provide<Platform>(&p);
      p.readScreen(engine.screen());  // the window's real size before the first scene
      log.write("renderer: window " + std::to_string(engine.screen().width) + "x" +
                std::to_string(engine.screen().height) + " on " + Platform::glRendererName());
      return p;
    }
    log.write("renderer: no window (" + error + "); rendering offscreen");
  }
  engine.screen().width = config.width > 0 ? config.width : 1280;
  engine.screen().height = config.height > 0 ? config.height : 720;
  std::unique_ptr<HeadlessPlatform> headless;
  if (config.render) {
    // Loading the driver is a good part of a start: it runs on a worker while the rest of the
    // engine and the first scene are made; the first use of GL waits for it (HeadlessPlatform).
    GlHeadStartPlan plan;
    plan.width = engine.screen().width;
    plan.height = engine.screen().height;
    if (config.shaderCacheDir) {
      plan.programFolder = programFolder(*config.shaderCacheDir);
      plan.firstFrameRecord = *config.shaderCacheDir / "first-frame";
    }
    // The future's hand-over orders the worker's write of `headStart` before the main thread's read.
    headless = std::make_unique<HeadlessPlatform>(engine, std::async(std::launch::async, [plan, headStart] {
      PendingSurface made;
      made.surface = OffscreenSurface::create(made.error);
      if (made.surface) {
        *headStart = GlHeadStart::make(plan);
        made.surface->release();  // before the main thread makes it current
      }
      return made;
    }));
  } else {
    headless = std::make_unique<HeadlessPlatform>(engine, std::unique_ptr<OffscreenSurface>());
  }
  Platform& p = engine.addSubsystem(std::move(headless));
  engine.provide<Platform>(&p);
  return p;
}

}  // namespace

std::unique_ptr<Engine> createEngine(const RuntimeConfig& config) {
  EngineConfig ec;
  ec.assetRoots = config.assetRoots.empty() ? defaultAssetRoots() : config.assetRoots;
  ec.echoLog = config.echoLog;
  ec.devMode = config.devMode;
  ec.noAds = config.noAds;
  ec.headless = config.headless;
  auto engine = std::make_unique<Engine>(ec);
  Log& log = engine->log();
  if (!config.logFile.empty() && !log.setFile(config.logFile))
    log.write("cannot open log file " + config.logFile + "; logging to stderr");

  registerRenderAssets(engine->assets());
  registerRenderTypes(engine->types());

  // Threads are started before the GL driver loads on its worker: starting a thread waits while
  // another thread loads a library, and the driver's libraries take tens of milliseconds.
  std::unique_ptr<AudioBackend> sound = config.headless ? makeNullAudioBackend() : openAudio(log);
  auto jobs = std::make_unique<BackgroundJobs>();

  // Subsystem order is frame order within each step: the platform's events and the script feed
  // Input before Input turns them into the frame's state; the store flushes last. The platform
  // comes first, so that its GL context is the last thing to go.
  auto headStart = std::make_shared<std::unique_ptr<GlHeadStart>>();
  Platform& platform = addPlatform(*engine, config, headStart);
  engine->addSubsystem(std::make_unique<ScriptPlayer>());
  engine->addSubsystem(std::make_unique<Input>());
  engine->addSubsystem(std::make_unique<PhysicsWorld>(*engine));
  // The renderer before the UI, whose render hook draws the overlay over the 3D view.
  // Its GL is set up when first needed: the offscreen context may still be on its way.
  Renderer& renderer = engine->addSubsystem(
      config.render ? std::make_unique<Renderer>(*engine, std::function<bool()>([&platform] { return platform.hasGpu(); }))
                    : std::make_unique<Renderer>(*engine, false));
  if (config.render && config.shaderCacheDir) renderer.keepProgramBinaries(programFolder(*config.shaderCacheDir));
  // Asked once GL is set up, on the main thread, after platform.hasGpu() took the context over.
  if (config.render) renderer.takeHeadStart([headStart] { return std::move(*headStart); });
  UiSystem& ui = engine->addSubsystem(std::make_unique<UiSystem>(*engine));
  if (config.render) ui.setOverlaySink([&renderer](const Overlay& o) { renderer.drawOverlay(o); });
  engine->addSubsystem(std::make_unique<Audio>(std::move(sound)));

  // Files from outside the game are read off the main thread.
  engine->addSubsystem(std::move(jobs));
  if (config.sharedStorage) engine->addSubsystem(std::make_unique<DeviceStorage>(*config.sharedStorage));
  engine->addSubsystem(config.gameFiles ? std::make_unique<GameFiles>(*config.gameFiles) : std::make_unique<GameFiles>());

  auto store = config.storeFile ? Store::open(*config.storeFile, log) : Store::inMemory(log);
  auto& flusher = engine->addSubsystem(std::make_unique<StoreFlusher>(std::move(store)));
  engine->provide<Store>(&flusher.store());

  registerPhysicsTypes(engine->types());
  registerUiTypes(engine->types());
  registerAudioTypes(engine->types(), engine->assets());
  registerGameTypes(engine->types());
  return engine;
}

Store& storeOf(Engine& engine) { return *engine.service<Store>(); }

bool seedStore(Store& store, const std::vector<std::pair<std::string, std::string>>& sets,
               std::string& error) {
  for (const auto& [key, value] : sets) {
    char* end = nullptr;
    if (value.find('.') != std::string::npos) {
      const float f = std::strtof(value.c_str(), &end);
      if (value.empty() || *end != '\0') {
        error = "--set " + key + ": '" + value + "' is not a number";
        return false;
      }
      store.setFloat(key, f);
    } else {
      const long v = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || v < -2147483648L || v > 2147483647L) {
        error = "--set " + key + ": '" + value + "' is not a 32-bit integer";
        return false;
      }
      store.setInt(key, static_cast<int>(v));
    }
  }
  return true;
}

}  // namespace bp

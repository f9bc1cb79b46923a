#pragma once
// Assembles an engine with every subsystem and every component type, for the game binary, the
// tests and the benchmarks alike.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace bp {

class Store;

struct RuntimeConfig {
  std::vector<std::filesystem::path> assetRoots;  // empty: defaultAssetRoots()
  std::optional<std::filesystem::path> storeFile;  // nullopt: a store in memory only
  // Where the device's shared storage (the player's own pictures) is; nullopt: none.
  std::optional<std::filesystem::path> sharedStorage;
  // The folder of the small files the game writes (best parks); nullopt: kept in memory.
  std::optional<std::filesystem::path> gameFiles;
  bool echoLog = true;
  std::string logFile;
  bool devMode = false;
  bool noAds = false;
  bool headless = true;
  // A GPU renderer: in a window (offscreen false) when there is a display, otherwise (or when
  // asked) on an offscreen EGL context of width x height. Without it the renderer only works out
  // visibility. Tests ask for render + offscreen.
  bool render = false;
  bool offscreen = true;
  int width = 1280, height = 720;  // a window of 0 x 0 is full screen
  bool vsync = true;
  // Where the GL driver may keep compiled shaders between runs (Mesa's disk cache, unless
  // MESA_SHADER_CACHE_DIR is set already); nullopt: the driver's own default.
  std::optional<std::filesystem::path> shaderCacheDir;
};

// The source tree's assets/ and the build's generated assets (or $BAYPARK_ASSETS and
// $BAYPARK_GEN_ASSETS when set).
std::vector<std::filesystem::path> defaultAssetRoots();
// $XDG_DATA_HOME/baypark, or ~/.local/share/baypark.
std::filesystem::path defaultDataDir();

std::unique_ptr<Engine> createEngine(const RuntimeConfig& config);

// The store of an engine made by createEngine.
Store& storeOf(Engine& engine);

// --set KEY=VALUE: a value containing '.' is a float, anything else an integer. Returns false and
// sets `error` for a value that is neither.
bool seedStore(Store& store, const std::vector<std::pair<std::string, std::string>>& sets,
               std::string& error);

}  // namespace bp

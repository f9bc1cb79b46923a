#pragma once
// Scenes by name: assets/scenes/NAME.json under any asset root. Loads happen at the end of the
// frame (step 9); a background load reads and parses the file on another thread and becomes
// active at the end of the first frame after it is ready.

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene_loader.h"

namespace bp {

class Engine;

struct AsyncSceneLoad {
  std::string name;
  std::atomic<bool> done{false};
  std::atomic<bool> failed{false};
  float progress() const { return done ? 1.0f : 0.5f; }
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  // Scene names must be plain ([A-Za-z0-9_ -]); anything else is no scene.
  bool exists(const std::string& name) const;
  std::vector<std::string> sceneNames() const;

  // Requests a load at the end of this frame. An unknown name logs and changes nothing.
  void load(const std::string& name);
  std::shared_ptr<const AsyncSceneLoad> loadAsync(const std::string& name);
  const std::string& activeSceneName() const;
  bool loadPending() const { return pending_.has_value() || async_ != nullptr; }

  // Replaces the active scene now (the runner's first scene, tests). Logs "scene NAME".
  LoadResult loadNow(const std::string& name);
  // Builds a scene from a document (fixtures in tests): replaces the active scene now.
  LoadResult loadFromJson(const std::string& name, const nlohmann::json& doc,
                          const std::string& file = "<memory>");

  // Frame step 9.
  void applyPending();

 private:
  std::optional<std::string> fileFor(const std::string& name) const;
  // Ends a background load that will not become active (marked done and failed).
  void abandonAsync();
  using Doc = std::shared_ptr<const nlohmann::json>;
  LoadResult readScene(const std::string& name, Doc& doc, std::string& file);

  // The last scene file parsed, kept while the file is unchanged: a level that reloads itself
  // (or a menu entered again) skips the parse. One entry, so it holds one scene's document.
  struct Parsed {
    std::string file;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    Doc doc;
  };
  Doc cached(const std::string& file) const;
  static Parsed readAndParse(const std::string& file, LoadResult& r);

  struct AsyncJob {
    std::shared_ptr<AsyncSceneLoad> state;
    std::future<std::pair<LoadResult, Parsed>> future;
    std::string file;
  };
  Engine& engine_;
  Parsed parsed_;
  std::optional<std::string> pending_;
  std::unique_ptr<AsyncJob> async_;
};

}  // namespace bp

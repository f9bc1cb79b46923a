/*
 * Turns scene names into active scenes, with the swap put off until applyPending runs. Direct and
 * background loads both resolve the name to a file, parse it into a JSON document and end in
 * loadFromJson, which replaces the active scene. They share a one-entry cache of the last parsed
 * document, which the worker thread never touches: it hands its result back through a future.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/config_warnings.h"
#include "engine/core/engine.h"
#include "engine/core/whole_file.h"

namespace bp {

namespace {
// Dots and slashes are refused, so a name like "../x" never reaches the path that fileFor builds.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ' ';
  });
}

// What identifies a version of a file without reading it.
bool stamp(const std::string& file, std::uintmax_t& size, std::filesystem::file_time_type& modified) {
  std::error_code ec;
  size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  modified = std::filesystem::last_write_time(file, ec);
  return !ec;
}
}  // namespace

// The stamp is taken before reading, so a file changed meanwhile is never kept as unchanged.
SceneManager::Parsed SceneManager::readAndParse(const std::string& file, LoadResult& r) {
  Parsed p;
  p.file = file;
  if (!stamp(file, p.size, p.modified)) {
    r = {false, file + ": cannot read"};
    return p;
  }
  if (p.size > scene_limits::kMaxFileBytes) {
    r = {false, file + ": file is larger than " + std::to_string(scene_limits::kMaxFileBytes) + " bytes"};
    return p;
  }
  auto text = readWholeFile(file, scene_limits::kMaxFileBytes);
  if (!text) {
    r = {false, file + ": cannot read"};
    return p;
  }
  auto doc = std::make_shared<nlohmann::json>();
  r = parseSceneJson(*text, file, *doc);
  // A failed parse leaves doc null, which cached() treats as a miss, so the next load reads the
  // file again.
  if (r) p.doc = std::move(doc);
  return p;
}

SceneManager::~SceneManager() {
  if (async_ && async_->future.valid()) async_->future.wait();
}

std::optional<std::string> SceneManager::fileFor(const std::string& name) const {
  if (!plainName(name)) return std::nullopt;
  auto p = engine_.assets().resolve("scenes/" + name + ".json");
  if (!p) return std::nullopt;
  return p->string();
}

bool SceneManager::exists(const std::string& name) const { return fileFor(name).has_value(); }

std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& root : engine_.assets().roots()) {
    std::error_code ec;
    // With an error code, a root that has no scenes folder yields an empty range instead of
    // throwing.
    for (auto& e : std::filesystem::directory_iterator(root / "scenes", ec)) {
      if (e.path().extension() != ".json") continue;
      const std::string n = e.path().stem().string();
      if (plainName(n) && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void SceneManager::load(const std::string& name) {
  if (!exists(name)) {
    engine_.log().write("no scene named '" + name + "'");
    return;
  }
  // A second request in the same frame overwrites the first; only the last one is loaded.
  pending_ = name;
}

SceneManager::Doc SceneManager::cached(const std::string& file) const {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  if (!parsed_.doc || parsed_.file != file || !stamp(file, size, modified)) return nullptr;
  return size == parsed_.size && modified == parsed_.modified ? parsed_.doc : nullptr;
}

std::shared_ptr<const AsyncSceneLoad> SceneManager::loadAsync(const std::string& name) {
  auto state = std::make_shared<AsyncSceneLoad>();
  state->name = name;
  auto file = fileFor(name);
  if (!file) {
    engine_.log().write("no scene named '" + name + "'");
    // Set before done, so a poller that sees done also sees the final value of failed.
    state->failed = true;
    state->done = true;
    return state;
  }
  abandonAsync();  // one background load at a time: the newer request wins
  async_ = std::make_unique<AsyncJob>();
  async_->state = state;
  async_->file = *file;
  if (Doc doc = cached(*file)) {
    // An already fulfilled promise lets applyPending treat a cached document like a finished
    // parse; the swap still waits for it.
    std::promise<std::pair<LoadResult, Parsed>> ready;
    ready.set_value({LoadResult{}, parsed_});
    async_->future = ready.get_future();
  } else {
    parsed_ = {};  // not held beside the one being parsed
    // The async policy matters: a deferred future never reports ready to the zero wait in
    // applyPending. The path is captured by value, so the worker uses nothing of this object.
    async_->future = std::async(std::launch::async, [f = *file] {
      LoadResult r;
      Parsed p = readAndParse(f, r);
      return std::make_pair(r, std::move(p));
    });
  }
  return state;
}

void SceneManager::abandonAsync() {
  if (!async_) return;
  // The parse cannot be cancelled, so this blocks until it ends.
  if (async_->future.valid()) async_->future.wait();
  async_->state->failed = true;
  async_->state->done = true;  // whoever polls the old handle stops waiting
  async_.reset();
}

const std::string& SceneManager::activeSceneName() const { return engine_.scene().name(); }

LoadResult SceneManager::readScene(const std::string& name, Doc& doc, std::string& file) {
  auto f = fileFor(name);
  if (!f) return {false, "no scene named '" + name + "'"};
  file = *f;
  if ((doc = cached(file))) return {};
  parsed_ = {};  // not held beside the one being parsed
  LoadResult r;
  parsed_ = readAndParse(file, r);
  // Null when the read failed, so callers check the result before using doc.
  doc = parsed_.doc;
  return r;
}

LoadResult SceneManager::loadFromJson(const std::string& name, const nlohmann::json& doc,
                                      const std::string& file) {
  pending_.reset();  // loads the old scene asked for go with it
  abandonAsync();
  // From here the old scene is gone: if building the objects fails, the new scene stays active and
  // is still announced.
  engine_.replaceActiveScene(std::make_unique<Scene>(engine_, name));
  LoadResult r = loadSceneObjects(engine_.scene(), doc, file);
  if (!r) engine_.log().write("scene load failed: " + r.error);
  else warnMissingFields(engine_, engine_.scene());
  engine_.notifySceneLoaded(engine_.scene());
  engine_.log().write("scene " + name);
  return r;
}

LoadResult SceneManager::loadNow(const std::string& name) {
  Doc doc;
  std::string file;
  LoadResult r = readScene(name, doc, file);
  // A file that cannot be read or parsed returns here, before the active scene is touched.
  if (!r) {
    engine_.log().write("scene load failed: " + r.error);
    return r;
  }
  return loadFromJson(name, *doc, file);
}

void SceneManager::applyPending() {
  if (pending_) {
    // Copied because the reset destroys the string, and loadFromJson resets pending_ again.
    const std::string name = *pending_;
    pending_.reset();
    loadNow(name);
    return;
  }
  if (async_ && async_->future.valid() &&
      async_->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // Taken out first, so that abandonAsync inside loadFromJson finds no job and does not mark
    // this one failed.
    auto job = std::move(async_);
    auto [r, parsed] = job->future.get();
    if (!r) {
      engine_.log().write("scene load failed: " + r.error);
      job->state->failed = true;
    } else {
      parsed_ = std::move(parsed);
      // This second reference keeps the document alive if a hook run during the load calls
      // loadAsync, which can clear parsed_.
      const Doc doc = parsed_.doc;
      loadFromJson(job->state->name, *doc, job->file);
    }
    job->state->done = true;
  }
}

}  // namespace bp

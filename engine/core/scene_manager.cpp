#include "engine/core/scene_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/config_warnings.h"
#include "engine/core/engine.h"

namespace bp {

namespace {
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ' ';
  });
}

std::pair<LoadResult, nlohmann::json> readAndParse(const std::filesystem::path& file) {
  nlohmann::json doc;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return {LoadResult{false, file.string() + ": cannot read"}, doc};
  if (size > scene_limits::kMaxFileBytes)
    return {LoadResult{false, file.string() + ": file is larger than " +
                                  std::to_string(scene_limits::kMaxFileBytes) + " bytes"},
            doc};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  auto r = parseSceneJson(ss.str(), file.string(), doc);
  return {r, std::move(doc)};
}
}  // namespace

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
  pending_ = name;
}

std::shared_ptr<const AsyncSceneLoad> SceneManager::loadAsync(const std::string& name) {
  auto state = std::make_shared<AsyncSceneLoad>();
  state->name = name;
  auto file = fileFor(name);
  if (!file) {
    engine_.log().write("no scene named '" + name + "'");
    state->failed = true;
    state->done = true;
    return state;
  }
  abandonAsync();  // one background load at a time: the newer request wins
  async_ = std::make_unique<AsyncJob>();
  async_->state = state;
  async_->file = *file;
  async_->future = std::async(std::launch::async, [f = *file] { return readAndParse(f); });
  return state;
}

void SceneManager::abandonAsync() {
  if (!async_) return;
  if (async_->future.valid()) async_->future.wait();
  async_->state->failed = true;
  async_->state->done = true;  // whoever polls the old handle stops waiting
  async_.reset();
}

const std::string& SceneManager::activeSceneName() const { return engine_.scene().name(); }

LoadResult SceneManager::readScene(const std::string& name, nlohmann::json& doc,
                                   std::string& file) const {
  auto f = fileFor(name);
  if (!f) return {false, "no scene named '" + name + "'"};
  file = *f;
  auto [r, d] = readAndParse(*f);
  doc = std::move(d);
  return r;
}

LoadResult SceneManager::loadFromJson(const std::string& name, const nlohmann::json& doc,
                                      const std::string& file) {
  pending_.reset();  // loads the old scene asked for go with it
  abandonAsync();
  engine_.replaceActiveScene(std::make_unique<Scene>(engine_, name));
  LoadResult r = loadSceneObjects(engine_.scene(), doc, file);
  if (!r) engine_.log().write("scene load failed: " + r.error);
  else warnMissingFields(engine_, engine_.scene());
  engine_.notifySceneLoaded(engine_.scene());
  engine_.log().write("scene " + name);
  return r;
}

LoadResult SceneManager::loadNow(const std::string& name) {
  nlohmann::json doc;
  std::string file;
  LoadResult r = readScene(name, doc, file);
  if (!r) {
    engine_.log().write("scene load failed: " + r.error);
    return r;
  }
  return loadFromJson(name, doc, file);
}

void SceneManager::applyPending() {
  if (pending_) {
    const std::string name = *pending_;
    pending_.reset();
    loadNow(name);
    return;
  }
  if (async_ && async_->future.valid() &&
      async_->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    auto job = std::move(async_);
    auto [r, doc] = job->future.get();
    if (!r) {
      engine_.log().write("scene load failed: " + r.error);
      job->state->failed = true;
    } else {
      loadFromJson(job->state->name, doc, job->file);
    }
    job->state->done = true;
  }
}

}  // namespace bp

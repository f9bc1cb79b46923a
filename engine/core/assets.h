#pragma once
// Assets: files under the asset roots (the source tree's assets/ and the build's generated
// assets), loaded once per name and type and shared. Each asset type registers its loader;
// procedural assets can be put in by name.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace bp {

class Log;

class Assets {
 public:
  explicit Assets(Log& log) : log_(log) {}

  void addRoot(const std::filesystem::path& root) { roots_.push_back(root); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The file for a relative asset name ("sounds/crash.wav"), searching the roots in order.
  // Absolute names and names that climb out of a root ("..") are refused.
  std::optional<std::filesystem::path> resolve(std::string_view relative) const;
  // Reads a whole asset file; refuses files larger than maxBytes.
  std::optional<std::string> readText(std::string_view relative, size_t maxBytes,
                                      std::string* error = nullptr) const;

  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& name, Assets&, std::string& error)>;

  template <class T>
  void setLoader(Loader<T> loader) {
    loaders_[typeid(T)] = [loader](const std::string& name, Assets& a, std::string& err) {
      return std::static_pointer_cast<void>(loader(name, a, err));
    };
  }

  // Loads (or returns the cached) asset; nullptr with `error` set when it cannot.
  template <class T>
  std::shared_ptr<T> load(const std::string& name, std::string* error = nullptr) {
    return std::static_pointer_cast<T>(loadErased(typeid(T), name, error));
  }
  template <class T>
  void put(const std::string& name, std::shared_ptr<T> asset) {
    cache_[typeid(T)][name] = std::move(asset);
  }
  void clearCache() { cache_.clear(); }
  Log& log() const { return log_; }

 private:
  std::shared_ptr<void> loadErased(std::type_index type, const std::string& name, std::string* error);

  Log& log_;
  std::vector<std::filesystem::path> roots_;
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, Assets&, std::string&)>;
  std::map<std::type_index, ErasedLoader> loaders_;
  std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> cache_;
};

// A field's reference to an asset: its name as written in the scene, and the loaded asset.
template <class T>
struct AssetRef {
  std::string name;
  std::shared_ptr<T> ptr;
  T* get() const { return ptr.get(); }
  T* operator->() const { return ptr.get(); }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace bp

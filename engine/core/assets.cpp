/*
 * Finds asset files by trying the roots in order, and keeps loaded assets in a cache keyed by
 * type, then name. A loader receives this object, so it can load further assets while its own load
 * is running.
 */
#include "engine/core/assets.h"

#include "engine/core/log.h"
#include "engine/core/whole_file.h"

namespace bp {

std::optional<std::filesystem::path> Assets::resolve(std::string_view relative) const {
  const std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  // Whole parts are compared: "a..b.wav" passes, but "a/../b.wav" is refused even though it stays
  // inside the root.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  for (const auto& root : roots_) {
    std::error_code ec;
    auto p = root / rel;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Assets::readText(std::string_view relative, size_t maxBytes,
                                            std::string* error) const {
  auto path = resolve(relative);
  if (!path) {
    if (error) *error = "no asset named '" + std::string(relative) + "'";
    return std::nullopt;
  }
  return readWholeFile(*path, maxBytes, error);
}

std::shared_ptr<void> Assets::loadErased(std::type_index type, const std::string& name,
                                         std::string* error) {
  // Map references survive insertions, so this one stays valid when a nested load adds another
  // type.
  auto& byName = cache_[type];
  if (auto it = byName.find(name); it != byName.end()) return it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    if (error) *error = "no loader for assets of this type ('" + name + "')";
    return nullptr;
  }
  std::string err;
  auto asset = loader->second(name, *this, err);
  // A failure is not cached, so the next request runs the loader again.
  if (!asset) {
    if (error) *error = err.empty() ? "cannot load asset '" + name + "'" : err;
    return nullptr;
  }
  byName[name] = asset;
  return asset;
}

}  // namespace bp

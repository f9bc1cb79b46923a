#pragma once
// Builds scene objects from scene files (assets/scenes/NAME.json) and templates. The format is in
// docs/scene-format.md. Every error names the file, the object and the field; a scene that fails
// to load leaves nothing half-built behind.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace bp {

class Scene;
class SceneObject;
struct Template;

struct LoadResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

namespace scene_limits {
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 64;
inline constexpr int kMaxObjectDepth = 24;
}  // namespace scene_limits

// Parses JSON text with the size and nesting caps.
LoadResult parseSceneJson(std::string_view text, const std::string& file, nlohmann::json& out);

// Adds the objects of a scene document to `scene` and brings them to life.
LoadResult loadSceneObjects(Scene& scene, const nlohmann::json& doc, const std::string& file);

// Builds a copy of a template under `parent` (or as a root) and brings it to life.
SceneObject* instantiateTemplate(Scene& scene, const Template& t, SceneObject* parent,
                                 const Vec3* position, const Quat* rotation, std::string* error);

}  // namespace bp

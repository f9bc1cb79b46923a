#pragma once
// Caps on what one scene file or template may build, so that a small file cannot make the game
// build without end (a thousand vehicle copies, say). Each cap breached fails the load with the
// file and object named (docs/scene-format.md).

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace bp {

class Component;
class LoadContext;
class SceneObject;
struct TypeInfo;

namespace scene_limits {
// Objects alive in one scene. "GamePlay", twenty levels and their props, has about 500.
inline constexpr size_t kMaxObjects = 20000;
// Copies of one template placed by one scene file.
inline constexpr int kMaxCopiesPerTemplate = 1000;
// Colliders of one body (on its object and below it). A vehicle has seven.
inline constexpr int kMaxCollidersPerBody = 64;
// Vertices drawn by the whole scene (meshes, model primitives and merged parts), counted per
// renderer: a mesh that a thousand renderers draw counts a thousand times. The busiest shipped
// scene, "GameCity", draws about 1.7 million.
inline constexpr size_t kMaxVertices = size_t{8} << 20;
}  // namespace scene_limits

// Counts what one load builds; each check fails the load through `ctx` when a cap is passed.
class SceneCaps {
 public:
  // Before an object is created in ctx.scene.
  void beforeObject(LoadContext& ctx) const;
  // Before a copy of template `name` is placed.
  void beforeCopy(const std::string& name, LoadContext& ctx);
  // Before a component of `type` is added to `object` (built by this load).
  void beforeComponent(const TypeInfo& type, SceneObject& object, LoadContext& ctx);
  // What `c` draws before its fields are read or overridden; after them, drawn() counts the change.
  size_t drawnBefore(const TypeInfo& type, Component& c, LoadContext& ctx);
  void drawn(const TypeInfo& type, Component& c, size_t before, LoadContext& ctx);
  // Before a model is built, and the vertices its objects draw after.
  void beforeModel(LoadContext& ctx);
  void modelDrawn(const std::string& model, size_t vertices, LoadContext& ctx);

 private:
  void countScene(LoadContext& ctx);

  // Vertices the scene draws: what it held when this load first built something drawn, and
  // what the load added since.
  std::optional<size_t> vertices_;
  std::map<std::string, int, std::less<>> copies_;
  std::map<const SceneObject*, int> collidersOfBody_;  // bodies this load made, and their colliders
};

}  // namespace bp

#pragma once
// Caps on what one scene file or template may build, so that a small file cannot make the game
// build without end (a thousand vehicle copies, say). Each cap breached fails the load with the
// file and object named (docs/scene-format.md).

#include <map>
#include <string>

namespace bp {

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

 private:
  std::map<std::string, int, std::less<>> copies_;
  std::map<const SceneObject*, int> collidersOfBody_;  // bodies this load made, and their colliders
};

}  // namespace bp

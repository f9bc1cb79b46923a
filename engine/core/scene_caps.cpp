#include "engine/core/scene_caps.h"

#include "engine/core/load_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace bp {

void SceneCaps::beforeObject(LoadContext& ctx) const {
  if (ctx.scene.objects().size() >= scene_limits::kMaxObjects)
    ctx.fail("the scene would hold more than " + std::to_string(scene_limits::kMaxObjects) + " objects");
}

void SceneCaps::beforeCopy(const std::string& name, LoadContext& ctx) {
  if (++copies_[name] > scene_limits::kMaxCopiesPerTemplate)
    ctx.fail("template '" + name + "' placed more than " + std::to_string(scene_limits::kMaxCopiesPerTemplate) +
             " times");
}

void SceneCaps::beforeComponent(const TypeInfo& type, SceneObject& object, LoadContext& ctx) {
  if (type.loadRole == TypeInfo::LoadRole::Body) collidersOfBody_.emplace(&object, 0);
  if (type.loadRole != TypeInfo::LoadRole::Collider) return;
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    auto it = collidersOfBody_.find(&t->gameObject());
    if (it == collidersOfBody_.end()) continue;
    if (++it->second > scene_limits::kMaxCollidersPerBody)
      ctx.fail("the body on '" + t->gameObject().name() + "' would have more than " +
               std::to_string(scene_limits::kMaxCollidersPerBody) + " colliders");
    return;
  }
}

}  // namespace bp

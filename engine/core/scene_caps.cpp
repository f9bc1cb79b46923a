/*
 * Counts objects, template copies, colliders per body and drawn vertices during a load, and fails
 * it through the context once a cap is passed. The vertex total starts with one walk over the
 * scene and is then adjusted by differences, so drawnBefore() must precede drawn(), and
 * beforeModel() must precede modelDrawn().
 */
#include "engine/core/scene_caps.h"

#include "engine/core/engine.h"
#include "engine/core/load_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace bp {

void SceneCaps::beforeObject(LoadContext& ctx) const {
  // Checked before the object exists, hence >=: with 19999 objects one more fits, with 20000 it
  // fails.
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
  // Climbs from the object itself to the nearest body this load made and charges only that one; a
  // collider with no such body above it is not counted.
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    auto it = collidersOfBody_.find(&t->gameObject());
    if (it == collidersOfBody_.end()) continue;
    if (++it->second > scene_limits::kMaxCollidersPerBody)
      ctx.fail("the body on '" + t->gameObject().name() + "' would have more than " +
               std::to_string(scene_limits::kMaxCollidersPerBody) + " colliders");
    return;
  }
}

namespace {
std::string vertexCapText() {
  return "the scene would draw more than " + std::to_string(scene_limits::kMaxVertices) + " vertices";
}
}  // namespace

void SceneCaps::countScene(LoadContext& ctx) {
  if (vertices_) return;
  // Once per load, and only by loads that draw: spawned templates that draw nothing skip it.
  size_t n = 0;
  for (const auto& o : ctx.scene.objects())
    for (const auto& c : o->components()) {
      const TypeInfo* type = ctx.engine.types().find(c->typeName());
      if (type && type->vertices) n += type->vertices(*c);
    }
  vertices_ = n;
}

size_t SceneCaps::drawnBefore(const TypeInfo& type, Component& c, LoadContext& ctx) {
  if (!type.vertices) return 0;
  countScene(ctx);
  return type.vertices(c);
}

// `before` is already part of the total, so it is swapped for the new count: a total of 1000 with
// 36 before and 100 after becomes 1064.
void SceneCaps::drawn(const TypeInfo& type, Component& c, size_t before, LoadContext& ctx) {
  if (!type.vertices) return;
  *vertices_ = *vertices_ - before + type.vertices(c);
  if (*vertices_ > scene_limits::kMaxVertices) ctx.fail(vertexCapText());
}

// Counting has to happen before the model's objects exist, or modelDrawn() would add their
// vertices a second time.
void SceneCaps::beforeModel(LoadContext& ctx) { countScene(ctx); }

void SceneCaps::modelDrawn(const std::string& model, size_t vertices, LoadContext& ctx) {
  *vertices_ += vertices;
  if (*vertices_ > scene_limits::kMaxVertices) ctx.fail("model '" + model + "': " + vertexCapText());
}

}  // namespace bp

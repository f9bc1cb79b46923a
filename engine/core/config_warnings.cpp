/*
 * Goes through each component of a scene and reports fields that are not set, as log lines and as
 * the returned list. Types are looked up by name once per call, and those without a field that has
 * a `missing` check are skipped.
 */
#include "engine/core/config_warnings.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace bp {

namespace {
// Builds the path from the object upwards: "Icon" becomes "Panel/Icon", then "HUD/Panel/Icon" at
// the root.
std::string pathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}
}  // namespace

std::vector<std::string> warnMissingFields(Engine& engine, Scene& scene) {
  std::vector<std::string> warnings;
  std::vector<std::string> missing;
  // Looked up once per type; types that need nothing are remembered as null.
  std::unordered_map<std::string_view, const TypeInfo*> needing;
  auto typeOf = [&](const Component& c) -> const TypeInfo* {
    const std::string_view name = c.typeName();
    // The null goes in first, so unregistered types are remembered too and not looked up again.
    auto [it, added] = needing.try_emplace(name, nullptr);
    if (added) {
      const TypeInfo* type = engine.types().find(name);
      if (type && std::any_of(type->fields.begin(), type->fields.end(), [](const FieldInfo& f) { return bool(f.missing); }))
        it->second = type;
    }
    return it->second;
  };
  for (size_t i = 0; i < scene.objects().size(); ++i) {
    const SceneObject& o = *scene.objects()[i];
    for (const auto& c : o.components()) {
      const TypeInfo* type = typeOf(*c);
      if (!type) continue;
      for (const FieldInfo& f : type->fields) {
        if (!f.missing) continue;
        // The buffer is shared by all fields; without clearing, earlier names would be reported
        // again.
        missing.clear();
        // One check can add several names, and each becomes its own warning.
        f.missing(*c, missing);
        for (const std::string& field : missing) {
          warnings.push_back(scene.name() + ": " + type->name + " on '" + pathOf(o) + "': " + field + " not set");
          engine.log().write(warnings.back());
        }
      }
    }
  }
  return warnings;
}

}  // namespace bp

/*
 * Teaches the asset store to turn a template name into a parsed JSON tree, reporting failures
 * through the error string and a null result.
 */
#include "engine/core/template.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/scene_loader.h"

namespace bp {

void registerTemplateLoader(Assets& assets) {
  assets.setLoader<Template>([](const std::string& name, Assets& a, std::string& error)
                                 -> std::shared_ptr<Template> {
    const std::string rel = "templates/" + name + ".json";
    auto text = a.readText(rel, scene_limits::kMaxFileBytes, &error);
    if (!text) return nullptr;
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = a.resolve(rel)->string();
    auto root = std::make_shared<nlohmann::json>();
    auto r = parseSceneJson(*text, t->file, *root);
    if (!r) {
      error = r.error;
      return nullptr;
    }
    t->root = std::move(root);
    // Valid JSON is not enough: a file holding an array, say, is refused here, so a loaded root
    // can be used as an object.
    if (!t->root->is_object()) {
      error = t->file + ": a template must hold one object";
      return nullptr;
    }
    return t;
  });
}

}  // namespace bp

#pragma once
// A template (prefab): a stored object tree, assets/templates/NAME.json, copied into scenes by the
// loader ("template": "NAME") and at run time (Engine::instantiate).

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bp {

class Assets;

struct Template {
  std::string name;  // "Car0", or "props/Cone" for templates/props/Cone.json
  std::string file;
  std::shared_ptr<const nlohmann::json> root;  // one object description, never null once loaded
};

// Registers the loader that reads templates/NAME.json (size and depth capped like scenes).
void registerTemplateLoader(Assets& assets);

}  // namespace bp

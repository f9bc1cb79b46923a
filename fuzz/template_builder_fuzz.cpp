// Templates: one object description copied into an empty scene, at a place and as a child, and
// run for a few frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/template.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::Engine& e = bp::fuzz::engine();
  bp::Template t;
  t.name = "Fuzz";
  t.file = "templates/Fuzz.json";
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto root = std::make_shared<nlohmann::json>();
  if (!bp::parseSceneJson(text, t.file, *root)) return 0;
  t.root = std::move(root);
  std::string error;
  bp::Vec3 at(1, 0, 2);
  bp::Quat turn(1, 0, 0, 0);
  if (bp::SceneObject* first = bp::instantiateTemplate(e.scene(), t, nullptr, &at, &turn, &error)) {
    bp::instantiateTemplate(e.scene(), t, first, nullptr, nullptr, &error);
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60.0);
  }
  e.scene().clear();
  e.log().clear();
  return 0;
}

// Scene files: parsed with the caps, built into the active scene and run for a few frames.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::Engine& e = bp::fuzz::engine();
  nlohmann::json doc;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!bp::parseSceneJson(text, "fuzz.json", doc)) return 0;
  if (e.scenes().loadFromJson("Fuzz", doc, "fuzz.json")) {
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60.0);
  }
  e.scene().clear();
  e.log().clear();
  return 0;
}

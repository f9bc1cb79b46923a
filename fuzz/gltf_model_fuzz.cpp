// glTF models (.glb, or .gltf text): read, built into objects under an empty one, run for a frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/model.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::Engine& e = bp::fuzz::engine();
  std::string error;
  std::vector<std::string> warnings;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool binary = size >= 4 && bytes.substr(0, 4) == "glTF";
  auto model = bp::readGltf(binary ? "models/fuzz.glb" : "models/fuzz.gltf", bytes, e.assets(), error, warnings);
  if (model) {
    bp::SceneObject& holder = e.scene().createObject("Holder", nullptr, false);
    bp::buildModelObjects(*model, holder);
    holder.goLive();
    e.frame(1.0 / 60.0);
  }
  e.scene().clear();
  e.log().clear();
  return 0;
}

// Number-plate pictures as the plate folder hands them over: a file in the folder, read, decoded
// and shrunk to the plate's size on the worker's path.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/render/image_request.h"
#include "fuzz/fuzz_engine.h"
#include "game/frontend/plate_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = bp::fuzz::scratchFolder();
  const auto file = folder / "plate.png";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bp::ImageResult r = bp::loadLocalImage("file://" + file.string(), folder, plates::kPlateSide);
  if (r.ok()) {
    // What the upload relies on: a picture no bigger than a plate, its pixels all there.
    const bp::Image& image = *r.texture->image;
    if (image.width < 1 || image.height < 1 || image.width > plates::kPlateSide || image.height > plates::kPlateSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
      __builtin_trap();
  } else if (r.error.empty()) {
    __builtin_trap();
  }
  return 0;
}

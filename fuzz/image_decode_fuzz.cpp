// Image files as any of them reaches the game: bytes handed to the decoder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::Image image;
  std::string error;
  if (bp::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), image, error)) {
    // What the renderer relies on.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
  }
  return 0;
}

#pragma once
// Pixels in memory: 8-bit RGBA, rows from the top. Decoded image files, rasterised text and
// screenshots are Images; the renderer uploads them to textures and re-uploads when `version`
// changes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bp {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  uint64_t version = 1;       // bump after changing the pixels

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace bp

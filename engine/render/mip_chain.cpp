/*
 * Shrinks an RGBA image to its next mip level, averaging each channel separately; an empty image
 * gives an empty result.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace bp {

Image halfSize(const Image& image) {
  Image out;
  if (image.empty()) return out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  // A side of length 1 gets step 0, so its one pixel is read twice instead of reading past the
  // edge.
  const int dx = image.width > 1 ? 1 : 0, dy = image.height > 1 ? 1 : 0;
  for (int y = 0; y < out.height; ++y) {
    const int sy = std::min(y * 2, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int sx = std::min(x * 2, image.width - 1);
      const uint8_t* a = image.pixel(sx, sy);
      const uint8_t* b = image.pixel(sx + dx, sy);
      const uint8_t* c = image.pixel(sx, sy + dy);
      const uint8_t* d = image.pixel(sx + dx, sy + dy);
      uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2, where 7 / 4
      // gives 1.
      for (int k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return out;
}

}  // namespace bp

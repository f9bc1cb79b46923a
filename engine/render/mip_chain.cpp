#include "engine/render/mip_chain.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bp {

namespace {

// The rounded average of a 2 x 2 block of RGBA pixels, given as the pixel pairs of its two rows
// (8 bytes each), worked on all channels at once: even and odd bytes are spread into 16-bit
// lanes, summed, and the two pixels of each row added.
static_assert(std::endian::native == std::endian::little, "even bytes are red and blue only on a little-endian CPU");
uint32_t average(uint64_t top, uint64_t bottom) {
  constexpr uint64_t kEven = 0x00FF00FF00FF00FFull;
  const uint64_t even = (top & kEven) + (bottom & kEven);              // r, b of both pixels
  const uint64_t odd = ((top >> 8) & kEven) + ((bottom >> 8) & kEven);  // g, a of both pixels
  const uint64_t rb = ((even & 0xFFFFFFFFu) + (even >> 32) + 0x00020002u) >> 2 & 0x00FF00FFu;
  const uint64_t ga = ((odd & 0xFFFFFFFFu) + (odd >> 32) + 0x00020002u) >> 2 & 0x00FF00FFu;
  return static_cast<uint32_t>(rb | ga << 8);
}

}  // namespace

Image halfSize(const Image& image) {
  Image out;
  if (image.empty()) return out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  // Every level of every picture goes through here at upload. A side already 1 wide pairs each
  // pixel with itself across it; a longer side never reaches its last odd row or column
  // (out.width * 2 <= image.width).
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  const size_t down = image.height > 1 ? rowBytes : 0;
  const bool wide = image.width > 1;
  const uint8_t* row = image.rgba.data();
  uint8_t* q = out.rgba.data();
  for (int y = 0; y < out.height; ++y, row += 2 * down) {
    for (int x = 0; x < out.width; ++x, q += 4) {
      const uint8_t* a = row + static_cast<size_t>(x) * (wide ? 8 : 4);
      uint64_t top = 0, bottom = 0;
      if (wide) {
        std::memcpy(&top, a, 8);
        std::memcpy(&bottom, a + down, 8);
      } else {
        uint32_t t = 0, b = 0;
        std::memcpy(&t, a, 4);
        std::memcpy(&b, a + down, 4);
        top = t | static_cast<uint64_t>(t) << 32;
        bottom = b | static_cast<uint64_t>(b) << 32;
      }
      const uint32_t v = average(top, bottom);
      std::memcpy(q, &v, 4);
    }
  }
  return out;
}

}  // namespace bp

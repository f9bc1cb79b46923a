#include "tools/art/menu_art.h"

#include <algorithm>
#include <cmath>

#include "tools/art/raster.h"

namespace art {
namespace {

// A row of blocks against a clear sky, 1024 x 256: roofs of every height, a few masts, rows of
// lit windows. Every block's x wraps at the picture's width, so the row tiles without a seam.
// White-ish on transparent; the menu tints it into the night blue.
void skyline(const std::string& dir) {
  const int w = 1024, h = 256;
  Raster r(w, h);
  const vec4 block(0.86f, 0.9f, 0.96f, 1);
  auto wrapped = [&](float cx, float half, float top, const vec4& c) {
    for (float shift : {-float(w), 0.0f, float(w)})
      r.fill(sdf::roundedRect(vec2(cx + shift, (top + h) / 2), vec2(half, (h - top) / 2 + 1), 0), c, 0.6f);
  };
  float x = 0;
  uint32_t i = 0;
  while (x < w) {
    const float width = 34 + float(hash(i, 0, 81) % 60u);
    const float top = 40 + float(hash(i, 1, 81) % 150u);
    const float cx = x + width / 2;
    wrapped(cx, width / 2, top, block * vec4(vec3(0.8f + 0.2f * float(hash(i, 2, 81) % 100u) / 100.0f), 1));
    if (hash(i, 3, 81) % 4u == 0) wrapped(cx, 1.5f, top - 26, block);  // a mast on the roof
    // Windows: a grid of small cut-outs, about a third of them lit (drawn dark, the lit ones gold).
    for (float wy = top + 10; wy < h - 8; wy += 14)
      for (float wx = cx - width / 2 + 7; wx < cx + width / 2 - 6; wx += 11) {
        const uint32_t k = hash(uint32_t(wx), uint32_t(wy), 82);
        const vec4 pane = k % 3u == 0 ? vec4(1.0f, 0.84f, 0.45f, 1) : vec4(0.45f, 0.5f, 0.58f, 1);
        const float px = std::fmod(wx + 2, float(w));
        r.fill(sdf::roundedRect(vec2(px, wy + 3), vec2(2.5f, 3.5f), 0), pane, 0.5f);
      }
    x += width + float(hash(i, 4, 81) % 8u);
    ++i;
  }
  r.savePng(dir + "/skyline.png");
}

}  // namespace

void makeMenuArt(const std::string& dir) { skyline(dir); }

}  // namespace art

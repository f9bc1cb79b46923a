#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

#include "engine/render/image_io.h"
#include "tests/engine/render/render_fixture.h"

namespace bp {
namespace {

Image filled(int w, int h, uint8_t (*value)(int x, int y)) {
  Image img = solidImage(w, h, 0, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) img.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = value(x, y);
  return img;
}

TEST(MipChainTest, EachLevelHalvesTheSidesAndAveragesTheBlockAboveIt) {
  struct Case {
    int w, h, halfW, halfH;
    uint8_t (*value)(int, int);
    int x, y;         // a pixel of the half-size image
    uint8_t expected;  // its value in every channel
  };
  const Case cases[] = {
      {4, 4, 2, 2, [](int x, int y) { return uint8_t(x * 10 + y * 40); }, 1, 1, 125},  // (100+110+140+150)/4
      {5, 3, 2, 1, [](int x, int) { return uint8_t(x == 4 ? 255 : 0); }, 1, 0, 0},     // the odd last column is left out
      {1, 4, 1, 2, [](int, int y) { return uint8_t(y * 60); }, 0, 1, 150},             // one wide: pairs down the side
      {3, 1, 1, 1, [](int x, int) { return uint8_t(x == 0 ? 1 : 2); }, 0, 0, 2},       // (1 + 2) / 2 rounds up
      {2, 2, 1, 1, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); }, 0, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Image half = halfSize(filled(c.w, c.h, c.value));
    ASSERT_EQ(half.width, c.halfW);
    ASSERT_EQ(half.height, c.halfH);
    ASSERT_EQ(half.rgba.size(), static_cast<size_t>(c.halfW) * c.halfH * 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(half.pixel(c.x, c.y)[k], c.expected);
  }
  EXPECT_TRUE(halfSize(Image{}).empty());
}

using MipChainRenderTest = test::RenderTest;

// Far smaller on screen than in the file, a black and white checkerboard is drawn from its small
// levels: grey. Without them (an incomplete texture samples black) or with wrong ones it is not.
TEST_F(MipChainRenderTest, AMinifiedTextureIsDrawnFromItsAveragedLevels) {
  auto tex = std::make_shared<Texture>();
  tex->image = std::make_shared<Image>(filled(256, 256, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); }));
  addCamera();
  texturedQuad(tex);
  frame();
  const test::Rgb c = centre();
  EXPECT_NEAR(c.r, 128, 40);
  EXPECT_NEAR(c.g, 128, 40);
  EXPECT_NEAR(c.b, 128, 40);
}

}  // namespace
}  // namespace bp

// A render height: the 3D view is drawn that many pixels high, as wide as the window's shape, and
// scaled to the window; the window and the UI keep their own size.

#include <gtest/gtest.h>

#include "engine/render/overlay.h"
#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

class RenderHeight : public RenderTest {
 protected:
  void SetUp() override {
    engine = makeRenderEngine(96, 48);
    renderer = engine->service<Renderer>();
    ASSERT_TRUE(renderer && renderer->hasGpu());
  }
  // Pixels of the middle row that are neither the box's red nor the background's blue: the
  // width of the box's two vertical edges after scaling.
  int edgePixels() {
    int n = 0;
    for (int x = 0; x < image.width; ++x) {
      const Rgb p = pixel(x, image.height / 2);
      const bool red = p.r > 240 && p.b < 15, blue = p.b > 240 && p.r < 15;
      n += !red && !blue;
    }
    return n;
  }
};

TEST_F(RenderHeight, TheViewIsDrawnAtTheHeightAndScaledToTheWindow) {
  addCamera(Color(0, 0, 1, 1));
  Transform& box = addBox(Color::red()).gameObject().transform();
  box.setPosition({0.37f, 0, 0});  // edges off the pixel grid
  box.setLocalScale({3, 3, 3});
  struct Case {
    int level, height, sceneW, sceneH;
  };
  int sharpEdges = -1;
  for (const Case c : {Case{3, 0, 96, 48}, Case{3, 12, 24, 12}, Case{3, 96, 192, 96}, Case{5, 12, 24, 12},
                       Case{0, 0, 72, 36}, Case{0, 48, 96, 48}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.height));
    engine->screen().setQualityLevel(c.level);
    engine->screen().setRenderHeight(c.height);
    frame(2);
    EXPECT_EQ(renderer->stats().sceneWidth, c.sceneW);
    EXPECT_EQ(renderer->stats().sceneHeight, c.sceneH);
    EXPECT_EQ(image.width, 96);
    EXPECT_EQ(image.height, 48);
    EXPECT_FALSE(engine->screen().resolutionRequested);
    expectColour(centre(), 255, 0, 0, 8);
    if (c.level == 3 && c.height == 0) sharpEdges = edgePixels();
    if (c.height == 12) {
      EXPECT_GT(edgePixels(), sharpEdges + 4) << "a low render height is blurred by the scaling";
    }
  }
}

TEST_F(RenderHeight, TheUiStaysAtTheWindowsSize) {
  addCamera(Color(0, 0, 0, 1));
  engine->screen().setRenderHeight(6);
  frame();
  Overlay overlay;
  OverlayQuad quad;
  quad.corners = {Vec2{0, 0}, Vec2{0, 16}, Vec2{17, 16}, Vec2{17, 0}};
  quad.tint = Color(1, 1, 1, 1);
  overlay.add(quad);
  renderer->drawOverlay(overlay);
  image = renderer->readPixels();
  expectColour(pixel(16, 40), 255, 255, 255);
  expectColour(pixel(17, 40), 0, 0, 0);  // a sharp edge between two window pixels
}

TEST_F(RenderHeight, AHeightBeyondWhatGlHoldsIsClamped) {
  addCamera();
  engine->screen().setRenderHeight(1 << 30);
  frame();
  EXPECT_EQ(renderer->stats().sceneHeight, 1080) << "1080 or twice the window, whichever is more";
  EXPECT_EQ(renderer->stats().sceneWidth, 2160);
  EXPECT_EQ(image.width, 96);
}

}  // namespace
}  // namespace bp::test

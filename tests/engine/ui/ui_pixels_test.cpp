// The UI drawn for real: an offscreen GPU engine renders a camera's view and the UI's overlay over
// it, and the test reads the frame's pixels back.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/render/render_fixture.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

constexpr int kW = 160, kH = 120;

class UiPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeRenderEngine(kW, kH);
    renderer = engine->service<Renderer>();
    ASSERT_TRUE(renderer && renderer->hasGpu()) << "no offscreen GL ES 3 context";
  }
  // A camera clearing to blue, and a canvas holding `elements` (JSON objects, comma separated).
  void load(const std::string& elements) {
    loadScene(*engine, R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 1, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [)" + elements + "]}]}");
    render();
  }
  void render() {
    step(*engine, 2);
    image = renderer->readPixels();
    ASSERT_EQ(image.width, kW);
  }
  // A pixel in UI coordinates: from the bottom-left (image rows run from the top).
  Rgb at(int x, int y) const {
    const uint8_t* p = image.pixel(x, kH - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // The box around every pixel that is not the blue background; empty (x0 > x1) when none.
  struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    int count = 0;
  };
  Box inked() const {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb p = at(x, y);
        if (p.r < 60 && p.g < 60) continue;  // background blue (and faint anti-aliasing)
        ++b.count;
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
    return b;
  }

  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Image image;
};

// A white label of 60 x 30 pixels whose bottom-left corner stands at (x, y).
std::string label(int x, int y) {
  return R"({"name": "Label", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "sizeDelta": [60, 30], "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(]},
    {"type": "Text", "text": "HH", "fontSize": 24, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]})";
}

TEST_F(UiPixels, ATextLabelsPixelsAppearWhereTheLabelStands) {
  const struct {
    int x, y;
  } places[] = {{10, 10}, {90, 80}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    load(label(p.x, p.y));
    const Box b = inked();
    ASSERT_GT(b.count, 40) << "the label drew nothing";
    EXPECT_GE(b.x0, p.x);
    EXPECT_LE(b.x1, p.x + 59);
    EXPECT_GE(b.y0, p.y);
    EXPECT_LE(b.y1, p.y + 29);
    // Centred: the glyphs cover the middle of the rectangle, not one corner of it.
    EXPECT_LT(b.x0, p.x + 30);
    EXPECT_GT(b.x1, p.x + 30);
  }
}

TEST_F(UiPixels, AnImageWithHalfAlphaBlendsWithWhatIsBehindIt) {
  // An opaque red image on the left; a half see-through white one over its right part and over
  // the camera's blue background.
  load(R"({"name": "Red", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [80, 120]},
      {"type": "UiImage", "color": [1, 0, 0, 1]}]},
    {"name": "Veil", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [80, 60], "anchoredPosition": [40, 30]},
      {"type": "UiImage", "color": [1, 1, 1, 0.5]}]})");
  expectColour(at(20, 60), 255, 0, 0);       // red alone
  expectColour(at(60, 60), 255, 128, 128);   // the veil over red
  expectColour(at(100, 60), 128, 128, 255);  // the veil over the 3D view's blue
  expectColour(at(100, 100), 0, 0, 255);     // blue alone
}

}  // namespace
}  // namespace bp::test

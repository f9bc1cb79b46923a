// Rectangles: anchors, pivot, size, world corners, canvas scaling and window resizes; and the
// draw list the UI hands to the renderer.

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bp::test {
namespace {

// Compares x and y only and ignores z. The tolerance of a thousandth of a pixel absorbs float
// rounding from scaling and turning, and `what` names the corner in a failure.
void expectNear(Vec3 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// Size, pivot, scale and rotation are all uneven here, so applying them in the wrong order or
// about the wrong point would move at least one corner.
TEST_F(UiTest, WorldCornersOfAScaledAndRotatedRectangle) {
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
    "children": [{"name": "Wheel", "scale": [2, 0.5, 1], "rotation": [0, 0, 90], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.25, 0.5],
       "sizeDelta": [100, 40], "anchoredPosition": [300, 200]}]}]}]})");
  auto& r = rect("Canvas/Wheel");
  // World position is the pivot in screen pixels.
  expectNear(r.transform().position(), {300, 200}, "pivot");
  // Local rectangle x -25..75, y -20..20; scaled to x -50..150, y -10..10; turned 90 degrees
  // about Z: (x, y) -> (-y, x).
  const auto c = r.worldCorners();
  // The corners keep the names they have before the turn. Local bottom-left (-50, -10) turns to
  // (10, -50), and adding the pivot (300, 200) gives (310, 150), which is the lower right on
  // screen.
  expectNear(c[0], {310, 150}, "bottom-left");
  expectNear(c[1], {290, 150}, "top-left");
  expectNear(c[2], {290, 350}, "top-right");
  expectNear(c[3], {310, 350}, "bottom-right");
  // The turned rectangle covers x 290..310 and y 150..350. Unturned it would cover x 250..450 and
  // y 190..210, so both answers would flip if the hit test ignored the rotation.
  EXPECT_TRUE(r.contains({300, 340}));
  EXPECT_FALSE(r.contains({340, 200}));
}

TEST_F(UiTest, SettingTheWorldPositionMovesThePivotThere) {
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
    "children": [{"name": "Pedal", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [80, 80]}]}]}]})");
  auto& r = rect("Canvas/Pedal");
  r.transform().setPosition({1000, 100, 0});
  step(*engine);
  // The anchor is the bottom-right corner of a 1280 pixel wide screen, so world x 1000 is stored
  // as 280 to the left of it. The bottom edge is 0, which leaves y unchanged.
  EXPECT_EQ(r.anchoredPosition(), Vec2(1000 - 1280, 100));
  // The scene gives no pivot and the middle is used: half of 80 is taken from (1000, 100) on both
  // axes.
  expectNear(r.worldCorners()[0], {960, 60}, "bottom-left");
}

// Covers both kinds of anchor: Pause hangs from a single point, while Bar has its left and right
// anchors apart and so stretches with the screen.
TEST_F(UiTest, AnchorsKeepTheLayoutWhenTheScreenSizeChanges) {
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
    "children": [
      {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [1, 1], "sizeDelta": [50, 50], "anchoredPosition": [-10, -10]}]},
      {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "sizeDelta": [-20, 30], "anchoredPosition": [0, 5]}]}]}]})");
  step(*engine);
  // The pivot is the rectangle's own top-right corner, so that corner sits at the screen's corner
  // plus the offset: 1280 - 10 and 720 - 10.
  expectNear(rect("Canvas/Pause").worldCorners()[2], {1270, 710}, "pause top-right before");
  engine->screen().width = 800;
  engine->screen().height = 600;
  step(*engine);
  expectNear(rect("Canvas/Pause").worldCorners()[2], {790, 590}, "pause top-right after");
  // The resize moves the world corners, but the offset from the anchor must stay as it was loaded.
  EXPECT_EQ(rect("Canvas/Pause").anchoredPosition(), Vec2(-10, -10));
  const auto bar = rect("Canvas/Bar").worldCorners();
  // With stretched anchors sizeDelta is added to the distance between them: 800 - 20 = 780 wide,
  // centred, so x runs from 10 to 790. The height has no such distance and is plainly 30, starting
  // at y 5.
  expectNear(bar[0], {10, 5}, "bar bottom-left");
  expectNear(bar[2], {790, 35}, "bar top-right");
}

TEST_F(UiTest, ReferenceResolutionScalesTheCanvas) {
  load(R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
    "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [10, 10]}]}]}]})");
  step(*engine);
  auto* canvas = engine->scene().findByPath("Canvas")->getComponent<Canvas>();
  // 1280 / 640 and 720 / 360 both give 2, so this case does not depend on which axis decides the
  // scale.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  // The canvas reports its size in reference units, not in screen pixels; only world corners carry
  // the factor.
  EXPECT_EQ(canvas->size(), Vec2(640, 360));
  const auto c = rect("Canvas/Box").worldCorners();
  // Offset and size are both doubled: (10, 10) becomes (20, 20), and the 100 x 50 box becomes 200
  // x 100, ending at (220, 120).
  expectNear(c[0], {20, 20}, "bottom-left");
  expectNear(c[2], {220, 120}, "top-right");
}

// Top is listed first in the scene but has the higher sortingOrder, so its red image must still
// come last. Listing order alone would fail here.
TEST_F(UiTest, OverlayDrawsParentsBeforeChildrenAndCanvasesInSortingOrder) {
  load(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "RectTransform"}],
     "children": [{"name": "Red", "components": [{"type": "RectTransform"}, {"type": "UiImage", "color": [1, 0, 0, 1]}]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [{"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]},
        {"type": "UiImage", "color": [0, 0, 1, 0.5]}],
       "children": [{"name": "Green", "components": [{"type": "RectTransform"}, {"type": "UiImage", "color": "#00FF00"}]}]}]}
  ]})");
  std::vector<Color> seen;
  // The list is emptied on each call, so it holds just the latest overlay however often the sink
  // runs.
  ui.setOverlaySink([&](const Overlay& o) {
    seen.clear();
    for (auto& q : o.quads()) seen.push_back(q.tint);
  });
  step(*engine);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], Color(0, 0, 1, 0.5f));  // half transparent: blended over the 3D view
  EXPECT_EQ(seen[1], Color(0, 1, 0, 1));
  EXPECT_EQ(seen[2], Color(1, 0, 0, 1));
  const auto& panel = ui.overlay().quads()[0];
  // The panel is centred on the 1280 x 720 screen: 640 - 150 = 490 and 360 - 100 = 260, with the
  // opposite corner 300 x 200 further on.
  EXPECT_EQ(panel.corners[0], Vec2(490, 260));
  EXPECT_EQ(panel.corners[2], Vec2(790, 460));
  EXPECT_EQ(panel.image, nullptr);
}

TEST_F(UiTest, DisabledButtonIsDrawnWithTheDisabledTint) {
  load(R"({"objects": [{"name": "B", "components": [{"type": "RectTransform"}, {"type": "UiImage"},
    {"type": "Button", "interactable": false}]}]})");
  step(*engine);
  ASSERT_EQ(ui.overlay().quads().size(), 1u);
  // The image sets no colour of its own, so the tint seen here comes from the button's disabled
  // state. It lowers the alpha as well as the brightness.
  EXPECT_EQ(ui.overlay().quads()[0].tint, Color(0.78f, 0.78f, 0.78f, 0.5f));
}

TEST_F(UiTest, SpriteIsDrawnWithItsTextureOffset) {
  auto tex = std::make_shared<Texture>();
  tex->name = "textures/gear.png";
  tex->image = std::make_shared<Image>();
  tex->image->width = tex->image->height = 2;
  // Four bytes for each of the 2 x 2 pixels, all 255: opaque white.
  tex->image->rgba.assign(16, 255);
  // Stored under the same path the sprite names below, so the scene picks up this picture and the
  // test can compare the pointer.
  engine->assets().put<Texture>("textures/gear.png", tex);
  load(R"({"objects": [{"name": "Gear", "components": [{"type": "RectTransform"},
    {"type": "UiImage", "sprite": "textures/gear.png", "textureOffset": [0.5, 0]}]}]})");
  step(*engine);
  const auto& q = ui.overlay().quads().at(0);
  EXPECT_EQ(q.image, tex->image);
  EXPECT_EQ(q.uvs[0], Vec2(0.5f, 1));  // bottom-left: texture u shifted by half
  // The offset is added to both ends of u, so the right edge runs past 1 and is not wrapped in the
  // quad. v is 1 at the bottom and 0 at the top because image rows run from the top.
  EXPECT_EQ(q.uvs[2], Vec2(1.5f, 0));
}

// A rounded panel: a 64 px picture with 24 px corners, nine-sliced over rects larger and
// smaller than its two borders.
struct SliceCase {
  // The expected corner is 24 * borderScale, unless two of them do not fit the rect; then it is
  // half the side, as in 40 / 2 = 20.
  float width, height, borderScale;
  float corner;  // expected corner size on screen
  // A full slicing is 3 x 3 = 9 quads. At 40 x 40 the two 20 px corners use up each side, the
  // middle row and column have no size, and 2 x 2 = 4 remain.
  size_t quads;  // empty middle strips are left out
};

// Joins the UI fixture with the parameter, so one test body can load a scene and read its
// SliceCase.
class NineSlice : public UiTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
  const SliceCase c = GetParam();
  auto tex = std::make_shared<Texture>();
  tex->name = "ui/panel.png";
  tex->image = std::make_shared<Image>();
  tex->image->width = tex->image->height = 64;
  tex->image->rgba.assign(64 * 64 * 4, 255);
  engine->assets().put<Texture>("ui/panel.png", tex);
  load(R"({"objects": [{"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
    "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [)" +
       std::to_string(c.width) + ", " + std::to_string(c.height) + R"(]},
    {"type": "UiImage", "sprite": "ui/panel.png", "border": [24, 24, 24, 24], "borderScale": )" +
       std::to_string(c.borderScale) + "}]}]}");
  step(*engine);
  const auto& quads = ui.overlay().quads();
  // Stops the test on a wrong count, since the first and last quads are read by position below.
  ASSERT_EQ(quads.size(), c.quads);
  // Bottom-left corner first: its picture is the picture's bottom-left 24 px.
  const OverlayQuad& bl = quads[0];
  expectNear(Vec3(bl.corners[0], 0), {100, 50}, "corner origin");
  expectNear(Vec3(bl.corners[2], 0), {100 + c.corner, 50 + c.corner}, "corner size");
  expectNear(Vec3(bl.uvs[0], 0), {0, 1}, "corner uv bottom-left");
  // The corner samples the full 24 of 64 picture pixels even when drawn at 12 or 20 px: shrinking
  // changes the screen size, not the part of the picture shown. v falls going up, so the top edge
  // is 1 - 0.375.
  expectNear(Vec3(bl.uvs[2], 0), {24.0f / 64, 1 - 24.0f / 64}, "corner uv top-right");
  // The last quad is the top-right corner, ending at the rect's own corner.
  expectNear(Vec3(quads.back().corners[2], 0), {100 + c.width, 50 + c.height}, "rect top-right");
  expectNear(Vec3(quads.back().uvs[2], 0), {1, 0}, "top-right uv");
  for (const OverlayQuad& q : quads) EXPECT_EQ(q.image, tex->image);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NineSlice,
                         ::testing::Values(SliceCase{300, 200, 1, 24, 9},     // roomy: corners as drawn
                                           SliceCase{300, 200, 0.5f, 12, 9},  // half-size border
                                           SliceCase{40, 40, 1, 20, 4}));     // smaller than two borders: shrunk to fit

TEST_F(UiTest, SpriteWithoutPixelsDrawsPlainColourAndSaysSo) {
  auto tex = std::make_shared<Texture>();
  tex->name = "textures/broken.png";
  engine->assets().put<Texture>("textures/broken.png", tex);
  load(R"({"objects": [{"name": "Gear", "components": [{"type": "RectTransform"},
    {"type": "UiImage", "sprite": "textures/broken.png"}]}]})");
  // Two frames are drawn so that the count of 1 below also shows the message is not repeated every
  // frame.
  step(*engine, 2);
  ASSERT_EQ(ui.overlay().quads().size(), 1u);
  EXPECT_EQ(ui.overlay().quads()[0].image, nullptr);
  EXPECT_EQ(engine->log().count("ui: UiImage on 'Gear': sprite 'textures/broken.png' has no pixels; drawing plain colour"), 1);
}

// How much of the label's picture is ink, and where the ink is on screen.
struct Ink {
  int pixels = 0;
  // Starts inside out, so the first ink pixel replaces both ends. With no ink, min stays above
  // max.
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
// Expects a quad with a picture, drawn one picture pixel to one screen pixel. Only pixels more
// than about half opaque count, which leaves out the faint edges of glyphs.
Ink inkOf(const OverlayQuad& q) {
  Ink ink;
  const Image& img = *q.image;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixel(x, y)[3] > 128) {
        ++ink.pixels;
        // Rows from the top; the quad is unturned, so screen = bottom-left corner + offset.
        const Vec2 s = q.corners[0] + Vec2(x, img.height - 1 - y);
        // In a picture 60 rows high, row 0 lands 59 above the bottom-left corner and row 59 lands
        // on it.
        ink.min = glm::min(ink.min, s);
        ink.max = glm::max(ink.max, s);
      }
  return ink;
}

TEST_F(UiTest, TextLabelInkLiesWhereTheLabelStands) {
  load(R"({"objects": [{"name": "Coins", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "sizeDelta": [300, 60], "anchoredPosition": [100, 500]},
    {"type": "Text", "text": "Total Scores : 1400", "fontSize": 24, "alignment": "MiddleCenter",
     "color": [1, 1, 0, 1]}]}]})");
  step(*engine);
  ASSERT_EQ(ui.overlay().quads().size(), 1u);
  const auto& q = ui.overlay().quads()[0];
  ASSERT_NE(q.image, nullptr);
  EXPECT_EQ(q.tint, Color(1, 1, 0, 1));
  const Ink ink = inkOf(q);
  // This check must hold for the bounds to mean anything: with no ink the starting values of min
  // and max would pass all four of them.
  EXPECT_GT(ink.pixels, 100);
  EXPECT_GE(ink.min.x, 100);
  EXPECT_LE(ink.max.x, 400);
  EXPECT_GE(ink.min.y, 500);
  EXPECT_LE(ink.max.y, 560);
  // Centred: about as much room on the left as on the right.
  EXPECT_NEAR(ink.min.x - 100, 400 - ink.max.x, 6);
}

TEST_F(UiTest, MissingFontFallsBackToTheDefaultAndSaysSo) {
  load(R"({"objects": [{"name": "L", "components": [{"type": "RectTransform"},
    {"type": "Text", "text": "Go", "font": "NoSuchFont"}]}, {"name": "M", "components": [
    {"type": "RectTransform"}, {"type": "Text", "text": "Go", "font": "../../etc/passwd"}]}]})");
  step(*engine, 2);
  ASSERT_EQ(ui.overlay().quads().size(), 2u);
  EXPECT_NE(ui.overlay().quads()[0].image, nullptr);
  // Each missing name gets its own message, once over the two frames. A name written as a path is
  // reported in the same way as a plain one.
  EXPECT_EQ(engine->log().count("ui: font 'NoSuchFont' not found; using DejaVuSans"), 1);
  EXPECT_EQ(engine->log().count("ui: font '../../etc/passwd' not found; using DejaVuSans"), 1);
}

TEST_F(UiTest, TextPicturesAreCachedPerString) {
  load(R"({"objects": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "00:59"}]}]})");
  step(*engine, 3);
  // Three frames with the same string share one picture.
  EXPECT_EQ(ui.fonts().entries(), 1u);
  engine->scene().findByPath("L")->getComponent<Text>()->text = "00:58";
  step(*engine);
  // The new string adds an entry, and the picture of the old one is still held after the step.
  EXPECT_EQ(ui.fonts().entries(), 2u);
}

// A font file is read once for all its sizes: each size still draws, at its own size.
TEST_F(UiTest, OneFontFileServesEverySize) {
  auto small = ui.fonts().render(FontCache::kDefaultFont, 12, "Ag", 0, TextAlign::Left);
  auto large = ui.fonts().render(FontCache::kDefaultFont, 48, "Ag", 0, TextAlign::Left);
  // The letters are swapped so that this is a new string and not the cached picture of the first
  // call, while the same glyphs should give the same height.
  auto again = ui.fonts().render(FontCache::kDefaultFont, 12, "gA", 0, TextAlign::Left);
  ASSERT_TRUE(small && large && again);
  // 48 is four times 12; asking for more than three times leaves room for rounding to whole pixels
  // and still fails if both were drawn at one size.
  EXPECT_GT(large->height, 3 * small->height);
  EXPECT_EQ(again->height, small->height);
}

}  // namespace
}  // namespace bp::test

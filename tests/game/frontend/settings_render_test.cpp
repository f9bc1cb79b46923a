// What each setting does to the picture, rendered offscreen: the sun shafts brighten the dark
// around a bright object on the sun's side only while the sun is in front; the quality choices
// bring shadows at "Good" and "Fantastic" (softer at "Fantastic") but not at "Fastest"; the
// resolution presets render a real level's 3D view at 506, 720 and 1080 pixels high in the same
// window, the 506 one visibly softer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/light.h"
#include "engine/render/sun_shafts.h"
#include "engine/store/store.h"
#include "game/frontend/settings.h"
#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

class SettingsRender : public RenderTest {
 protected:
  int brightness(const Rgb& p) { return p.r + p.g + p.b; }

};

TEST_F(SettingsRender, SunShaftsBrightenTheDarkAroundABrightObjectWhileTheSunIsInFront) {
  Camera& cam = addCamera(Color(0.05f, 0.05f, 0.08f, 1));
  addBox(Color::white());
  Light& sun = addSun({0, 180, 0}, true);  // shining back at the camera: the sun sits behind the box
  auto& shafts = cam.gameObject().addComponent<SunShafts>();
  shafts.setEnabled(false);
  frame(2);
  // The first dark pixel beyond the box's edge, right, left and below the centre.
  struct Sample {
    int x, y;
  };
  auto firstDark = [&](int dx, int dy) {
    Sample p{image.width / 2, image.height / 2};
    while (brightness(pixel(p.x, p.y)) > 400) p = {p.x + dx, p.y + dy};
    return p;
  };
  const Sample nearBox[] = {firstDark(1, 0), firstDark(-1, 0), firstDark(0, 1)};
  const Sample farAway[] = {{2, 2}, {61, 61}};
  int before[3], beforeFar[2];
  for (int i = 0; i < 3; ++i) before[i] = brightness(pixel(nearBox[i].x, nearBox[i].y));
  for (int i = 0; i < 2; ++i) beforeFar[i] = brightness(pixel(farAway[i].x, farAway[i].y));
  shafts.setEnabled(true);
  frame(2);
  for (int i = 0; i < 3; ++i) EXPECT_GT(brightness(pixel(nearBox[i].x, nearBox[i].y)), before[i] + 100) << i;
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(brightness(pixel(farAway[i].x, farAway[i].y)), beforeFar[i], 6) << i;
  expectColour(centre(), 255, 255, 255, 3);
  // The sun behind the camera: no shafts at all.
  sun.gameObject().transform().setEulerAngles({0, 0, 0});
  frame(2);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(brightness(pixel(nearBox[i].x, nearBox[i].y)), before[i], 6) << i;
}

TEST_F(SettingsRender, QualityChoicesBringShadowsAtGoodAndSofterOnesAtFantastic) {
  // A box on a lit grey floor, seen from above; the sun casts its shadow to one side.
  Camera& cam = addCamera(Color(0, 0, 0, 1));
  cam.transform().setPosition({0, 6, -7});
  cam.transform().setEulerAngles({40, 0, 0});
  addSun({45, -90, 0}, true);  // the shadow falls to the left of the box
  litBox(Color::red(), {0, 1, 0}, {2, 2, 2});
  litBox(Color(0.7f, 0.7f, 0.7f, 1), {0, -0.05f, 0}, {20, 0.1f, 20});
  auto& settings = engine->scene().createObject("Panel").addComponent<Settings>();
  frame();  // the game starts at the platform's level (3): the targets are built for it

  Image shots[6];
  for (int q : {0, 3, 5}) {
    settings.SetQualityLevel(q);
    EXPECT_EQ(engine->screen().qualityLevel, q);
    EXPECT_EQ(storeOf(*engine).getInt("Quality"), q);
    frame(2);
    shots[q] = image;
  }
  // Floor pixels darker than at "Fastest": the shadow, fully dark or part dark at its edge. Only
  // pixels of the grey floor in both pictures count: "Fastest" leaves the box's edges unsmoothed.
  struct Shade {
    int full = 0, partial = 0;
  };
  // Grey, or blue-grey in the shade (sky light): never reddened by the box.
  auto floor = [](const uint8_t* p) { return p[0] <= p[1] + 3 && std::abs(p[1] - p[2]) < 16; };
  auto shadeAgainstFastest = [&](const Image& img) {
    int deepest = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t *a = shots[0].pixel(x, y), *b = img.pixel(x, y);
        if (floor(a) && floor(b)) deepest = std::max(deepest, a[1] - b[1]);
      }
    Shade s;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t *a = shots[0].pixel(x, y), *b = img.pixel(x, y);
        if (!floor(a) || !floor(b)) continue;
        const int d = a[1] - b[1];
        if (d > deepest * 3 / 4) ++s.full;
        else if (d > deepest / 4) ++s.partial;
      }
    return s;
  };
  const Shade good = shadeAgainstFastest(shots[3]), fantastic = shadeAgainstFastest(shots[5]);
  EXPECT_GT(good.full, 40) << "a shadow at Good";
  EXPECT_GT(fantastic.full, 40) << "a shadow at Fantastic";
  EXPECT_GT(fantastic.partial, good.partial) << "Fantastic's filtered shadow edge has more in-between shades";
}

// How sharp a picture is: the mean difference between neighbouring pixels, across and down,
// over the part below the HUD's top row (the 3D view with few UI pixels).
double sharpness(const Image& img) {
  double sum = 0;
  long n = 0;
  for (int y = img.height / 5; y + 1 < img.height * 3 / 4; ++y)
    for (int x = img.width / 5; x + 1 < img.width * 4 / 5; ++x) {
      const uint8_t *p = img.pixel(x, y), *r = img.pixel(x + 1, y), *d = img.pixel(x, y + 1);
      for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - r[c]) + std::abs(p[c] - d[c]);
      ++n;
    }
  return sum / static_cast<double>(n);
}

TEST(SettingsResolution, APresetSetsTheHeightTheLevelRendersAtAndNeverTheWindow) {
  double sharp[3] = {};
  const int presets[3] = {506, 720, 1080};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(presets[i]);
    auto e = makeRenderEngine(1280, 720);
    Renderer* renderer = e->service<Renderer>();
    ASSERT_TRUE(renderer && renderer->hasGpu());
    Store& store = storeOf(*e);
    for (auto [key, value] : {std::pair{"FirstRun", 3}, {"ControlChosen", 3}, {"Loaded", 3}, {"Currentlevel", 5},
                              {"Resolution", presets[i]}})
      store.setInt(key, value);
    ASSERT_TRUE(e->scenes().loadNow("GamePlay").ok);
    for (int f = 0; f < 3; ++f) e->frame(1.0 / 60.0);
    EXPECT_EQ(renderer->stats().sceneHeight, presets[i]);
    EXPECT_EQ(e->screen().width, 1280);
    EXPECT_EQ(e->screen().height, 720);
    EXPECT_FALSE(e->screen().fullScreen);
    const Image img = renderer->readPixels();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    sharp[i] = sharpness(img);
  }
  EXPECT_LT(sharp[0], sharp[1] * 0.85) << "506 scaled up is softer than 720";
  EXPECT_LT(sharp[0], sharp[2] * 0.85) << "and than 1080 scaled down";
}

}  // namespace
}  // namespace bp::test

/*
 * Sets colour grading parameters and checks where they end up, at three depths. GradingTest writes
 * fields, calls applyToMaterial and reads the material back without looking at a picture. The
 * switch test goes from the stored setting through SettingsLoader to the enabled flag, and the
 * render test compares pixels with grading off and on.
 */
#include "game/scenery/mobile_color_grading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/sun_shafts.h"
#include "engine/store/store.h"
#include "game/frontend/settings_loader.h"
#include "game/state/saved_keys.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

class GradingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    loadScene(*engine, R"({"objects": [{"name": "Cam", "tag": "MainCamera",
      "components": [{"type": "Camera"}, {"type": "MobileColorGrading"}]}]})");
    grading = engine->scene().find("Cam")->getComponent<MobileColorGrading>();
    step(*engine);
    // m() dereferences this pointer. A fatal failure in SetUp makes the framework skip the test
    // body, so no test runs on a null material.
    ASSERT_TRUE(grading->colorMaterial);
  }
  Material& m() { return *grading->colorMaterial; }
  std::unique_ptr<Engine> engine;
  MobileColorGrading* grading = nullptr;
};

TEST_F(GradingTest, ParametersReachTheMaterialWithTheTintInThousandths) {
  grading->R = 500;
  grading->G = 250;
  grading->B = 1000;
  grading->Contrast = 1.2f;
  grading->Gamma = 0.9f;
  grading->Exposure = 1.5f;
  grading->Saturation = 0.7f;
  grading->vignetteIntensity = 0.3f;
  grading->applyToMaterial();
  // Only the tint is rescaled: R = 500 arrives as 0.5 and B = 1000 as 1. The other parameters pass
  // through unchanged, which is why they are compared exactly.
  const Color tint = m().getColor("_Color");
  EXPECT_FLOAT_EQ(tint.r, 0.5f);
  EXPECT_FLOAT_EQ(tint.g, 0.25f);
  EXPECT_FLOAT_EQ(tint.b, 1.0f);
  EXPECT_EQ(m().getFloat("_Contrast"), 1.2f);
  EXPECT_EQ(m().getFloat("_Gamma"), 0.9f);
  EXPECT_EQ(m().getFloat("_Exposure"), 1.5f);
  EXPECT_EQ(m().getFloat("_Saturation"), 0.7f);
  EXPECT_EQ(m().getFloat("_VignetteIntensity"), 0.3f);
}

TEST_F(GradingTest, ExactlyOneKeywordOfEachPairIsOn) {
  struct Case {
    float saturation, vignette;
    ToneMapping tone;
    const char *saturOn, *vignetteOn, *acesOn;
  };
  // The two switches differ below zero: saturation is off at -1 and on at 0.01, while the vignette
  // is on at -0.2 as well as at 0.5. The cases share one material, so each change must also clear
  // the keyword left by the case before.
  for (const Case c : {Case{1, 0.5f, ToneMapping::ACES, "SaturN_ON", "Vignette_ON", "ACES_ON"},
                       Case{0, 0, ToneMapping::None, "SaturN_OFF", "Vignette_OFF", "ACES_OFF"},
                       Case{-1, -0.2f, ToneMapping::ACES, "SaturN_OFF", "Vignette_ON", "ACES_ON"},
                       Case{0.01f, 0, ToneMapping::ACES, "SaturN_ON", "Vignette_OFF", "ACES_ON"}}) {
    grading->Saturation = c.saturation;
    grading->vignetteIntensity = c.vignette;
    grading->toneMapping = c.tone;
    grading->applyToMaterial();
    int saturOn = 0, vignetteOn = 0, acesOn = 0;
    for (const char* k : {"SaturN_ON", "SaturN_OFF"}) saturOn += m().isKeywordEnabled(k);
    for (const char* k : {"Vignette_ON", "Vignette_OFF"}) vignetteOn += m().isKeywordEnabled(k);
    for (const char* k : {"ACES_ON", "ACES_OFF"}) acesOn += m().isKeywordEnabled(k);
    EXPECT_EQ(saturOn, 1);
    EXPECT_EQ(vignetteOn, 1);
    EXPECT_EQ(acesOn, 1);
    EXPECT_TRUE(m().isKeywordEnabled(c.saturOn)) << c.saturation;
    EXPECT_TRUE(m().isKeywordEnabled(c.vignetteOn)) << c.vignette;
    EXPECT_TRUE(m().isKeywordEnabled(c.acesOn));
  }
}

TEST_F(GradingTest, ANonFiniteParameterIsIgnoredWithOneLogLine) {
  grading->Exposure = 1.25f;
  grading->applyToMaterial();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    engine->log().clear();
    grading->Exposure = bad;
    grading->R = bad;
    grading->applyToMaterial();
    // Applied a second time with the same bad values, yet the count below stays at 1: the message
    // comes once, not per call.
    grading->applyToMaterial();
    EXPECT_EQ(m().getFloat("_Exposure"), 1.25f) << "the last good value stays";
    EXPECT_TRUE(std::isfinite(m().getColor("_Color").r));
    EXPECT_EQ(engine->log().count("MobileColorGrading: ignoring non-finite Exposure"), 1);
    // A good value applied in between ends the silence: the log is cleared each round, so the next
    // bad value has to be reported anew.
    grading->Exposure = 1.25f;
    grading->R = 0;
    grading->applyToMaterial();
  }
}

TEST(GradingSwitchTest, TheSettingsLoaderSwitchesGradingAndShaftsOnlyOnThree) {
  for (int stored : {3, 0, 1}) {
    auto engine = makeEngine();
    // Written before the scene loads, so the loader finds it when it starts.
    keys::set(engine->service<Store>(), keys::ColorEffects, stored);
    loadScene(*engine, R"({"objects": [{"name": "Cam", "tag": "MainCamera",
      "components": [{"type": "Camera"}, {"type": "MobileColorGrading"}, {"type": "SunShafts"}]},
      {"name": "Loader", "components": [{"type": "SettingsLoader"}]}]})");
    step(*engine);
    SceneObject* cam = engine->scene().find("Cam");
    EXPECT_EQ(cam->getComponent<MobileColorGrading>()->enabled(), stored == 3) << stored;
    EXPECT_FALSE(cam->getComponent<SunShafts>()->enabled());
  }
}

// The camera's picture with grading on and a strong red tint moves toward red.
class GradingRenderTest : public RenderTest {};

TEST_F(GradingRenderTest, AStrongTintMovesThePictureTowardTheTint) {
  Camera& cam = addCamera(Color(0.3f, 0.3f, 0.3f, 1));
  addBox(Color(0.2f, 0.5f, 0.2f, 1));
  auto& grading = cam.gameObject().addComponent<MobileColorGrading>();
  grading.setEnabled(false);
  frame(2);
  const Rgb plain = centre();
  const Rgb plainCorner = pixel(2, 2);
  grading.setEnabled(true);
  grading.R = 600;
  grading.vignetteIntensity = 0;
  // With the vignette at 0 and no tone mapping, neither can darken or reshape the red that the
  // checks below measure.
  grading.toneMapping = ToneMapping::None;
  frame(2);
  const Rgb tinted = centre();
  // Red minus green is compared, not red alone, so an equal brightening of both can't pass: a
  // plain difference of -70 has to rise above -10.
  EXPECT_GT(tinted.r - tinted.g, plain.r - plain.g + 60) << plain.r << "," << plain.g << " -> " << tinted.r << ","
                                                          << tinted.g;
  EXPECT_GT(pixel(2, 2).r, plainCorner.r + 60);
  // A NaN exposure never blacks the picture out.
  grading.Exposure = std::numeric_limits<float>::quiet_NaN();
  frame(2);
  EXPECT_GT(centre().r, 100);
}

}  // namespace
}  // namespace bp::test

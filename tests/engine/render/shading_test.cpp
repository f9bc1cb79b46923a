// The lit look checked by pixels: see-through glass drawn after what is behind it, emission, the
// sun taking its direction and colour from the sky, anti-aliased edges at every quality level.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

class ShadingTest : public RenderTest {
 protected:
  RenderSettings& look(Color ambient) {
    auto& s = engine->scene().createObject("Look").addComponent<RenderSettings>();
    s.ambientLight = ambient;
    return s;
  }
};

TEST_F(ShadingTest, GlassShowsWhatIsBehindItWhicheverOrderTheyWereAdded) {
  for (bool glassFirst : {true, false}) {
    SCOPED_TRACE(glassFirst ? "glass added first" : "glass added last");
    engine->scene().clear();
    addCamera(Color(0, 0, 0, 1));
    look(Color(0.4f, 0.4f, 0.4f, 1));
    auto addGlass = [&] {
      MeshRenderer& g = litBox(Color(0.8f, 0.9f, 1.0f, 0.25f), {0, 0, -1.5f}, {3, 3, 0.05f});
      g.material().transparent = true;
      g.material().setFloat("_Roughness", 0.1f);
    };
    if (glassFirst) addGlass();
    addBox(Color::red(), {0, 0, 1});
    if (!glassFirst) addGlass();
    frame();
    const Rgb c = centre();
    EXPECT_GT(c.r, 120);
    EXPECT_GT(c.r, c.g + 60);  // the red box, tinted a little by the pane
    EXPECT_GT(c.b, 10);        // and the pane is there
  }
}

TEST_F(ShadingTest, EmissionGlowsWithoutAnyLight) {
  addCamera();
  look(Color(0, 0, 0, 1));
  MeshRenderer& lamp = litBox(Color(0, 0, 0, 1));
  lamp.material().setColor("_EmissionColor", Color(4, 1, 0, 1));
  litBox(Color(0.5f, 0.5f, 0.5f, 1), {2.2f, 0, 0});
  frame();
  const Rgb c = centre();
  EXPECT_GT(c.r, 220);
  EXPECT_GT(c.r, c.b + 150);
  const Rgb unlit = pixel(56, image.height / 2);  // the grey box, against the blue background
  EXPECT_LT(unlit.r + unlit.g + unlit.b, 30);     // no light and no emission: black
}

TEST_F(ShadingTest, TheSunTakesItsDirectionAndColourFromTheSky) {
  addCamera(Color(0, 0, 0, 1));
  RenderSettings& s = look(Color(0, 0, 0, 1));
  litBox(Color::white());
  // The light itself shines on the far side of the box, away from the camera.
  addSun({0, 180, 0}).intensity = 1;
  frame();
  const Rgb unlitFace = centre();
  EXPECT_LT(unlitFace.r, 40);
  // A dusk-like sky puts the sun behind the camera, low and orange.
  auto sky = std::make_shared<Material>(engine->assets().load<Shader>("shaders/sky.glsl"));
  sky->setVector("_SunDirection", {0, 0.2f, -1, 0.002f});
  sky->setColor("_SunColor", Color(1, 0.5f, 0.2f, 1));
  s.setSkybox(sky);
  frame();
  const Rgb lit = centre();
  EXPECT_GT(lit.r, 150);
  EXPECT_GT(lit.r, lit.g + 30);
  EXPECT_GT(lit.g, lit.b);
}

// Point and spot lights light what they reach and nothing beyond their range or outside their
// cone, in the dark (no sun, no ambient).
TEST_F(ShadingTest, PointAndSpotLightsLightOnlyWhatTheyReach) {
  struct Case {
    const char* what;
    LightType type;
    Vec3 position;
    Vec3 euler;  // a spot shines along its +Z
    bool lit;
  };
  const Case cases[] = {
      {"point light in front", LightType::Point, {0, 0, -2}, {0, 0, 0}, true},
      {"point light out of range", LightType::Point, {0, 0, -9}, {0, 0, 0}, false},
      {"spot light aimed at the box", LightType::Spot, {0, 0, -2}, {0, 0, 0}, true},
      {"spot light aimed away", LightType::Spot, {0, 0, -2}, {0, 180, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->scene().clear();
    addCamera(Color(0, 0, 0, 1));
    look(Color(0, 0, 0, 1));
    litBox(Color::white());
    SceneObject& o = engine->scene().createObject("Lamp");
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles(c.euler);
    Light& l = o.addComponent<Light>();
    l.type = c.type;
    l.range = 5;
    l.spotAngle = 60;
    l.intensity = 2;
    frame();
    const Rgb p = centre();
    if (c.lit) EXPECT_GT(p.r + p.g + p.b, 150);
    else EXPECT_LT(p.r + p.g + p.b, 30);
  }
}

// Edges get in-between colours from level 2 up: FXAA where there is no multisampling. Levels 0
// and 1 leave them stair-stepped. Unlit red on blue, so an aliased picture has none; drawn at the
// frame's own height, so no scaling can blend them either.
TEST_F(ShadingTest, EdgesAreSmoothedFromTheThirdQualityLevelUp) {
  addCamera();
  MeshRenderer& box = addBox(Color::red());
  box.transform().setEulerAngles({0, 0, 27});
  engine->screen().setRenderHeight(64);  // the fixture's frame: 64 x 64
  for (int level = 0; level < kQualityLevels; ++level) {
    SCOPED_TRACE(level);
    engine->screen().setQualityLevel(level, true);
    frame();
    ASSERT_EQ(image.height, 64);
    int between = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const Rgb p = pixel(x, y);
        if (p.r > 40 && p.r < 215 && p.b > 40 && p.b < 215) ++between;
      }
    if (level >= 2) EXPECT_GT(between, 10);
    else EXPECT_EQ(between, 0);  // every pixel pure red or pure blue
  }
}

// Renderers of one mesh and material go in one instanced draw, each at its own pose (turned and
// stretched, so the normals must follow) and in its own tint, looking as when each has a
// material of its own and is drawn alone.
TEST_F(ShadingTest, RepeatedMeshAndMaterialAreDrawnAsOneBatchThatLooksLikeSingleDraws) {
  Image images[2];
  for (int own = 0; own < 2; ++own) {
    SCOPED_TRACE(own ? "a material each" : "one shared material");
    engine->scene().clear();
    addCamera(Color(0, 0, 0, 1));
    look(Color(0.4f, 0.4f, 0.4f, 1));
    addSun({50, 30, 0});
    auto shared = std::make_shared<Material>(engine->assets().load<Shader>(kStandardShader));
    for (int i = 0; i < 9; ++i) {
      SceneObject& o = engine->scene().createObject("Box" + std::to_string(i));
      o.transform().setPosition({(i % 3 - 1) * 1.3f, (i / 3 - 1) * 1.3f, 0});
      o.transform().setEulerAngles({i * 10.0f, i * 25.0f, 0});
      o.transform().setLocalScale({0.5f + 0.05f * i, 0.7f, 0.5f});
      MeshRenderer& r = o.addComponent<MeshRenderer>();
      r.setMesh(engine->assets().load<Mesh>("Box"));
      r.setSharedMaterial(shared);
      if (own) r.material();
      r.color = Color(0.2f + 0.08f * i, 0.9f - 0.08f * i, 0.5f, 1);
    }
    frame();
    images[own] = image;
    EXPECT_EQ(renderer->stats().batches, own ? 0 : 1);
  }
  ASSERT_EQ(images[0].rgba.size(), images[1].rgba.size());
  int worst = 0, lit = 0;
  for (size_t i = 0; i < images[0].rgba.size(); ++i) {
    worst = std::max(worst, std::abs(images[0].rgba[i] - images[1].rgba[i]));
    if (i % 4 == 0 && images[0].rgba[i] > 30) ++lit;
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(lit, 64 * 64 / 8);  // the boxes are there, not two empty pictures
}

TEST(QualityTable, EachLevelUpCostsAtLeastAsMuchInEveryColumnAndMoreInOne) {
  for (int level = 1; level < kQualityLevels; ++level) {
    SCOPED_TRACE(level);
    const QualityLevel& a = qualityLevel(level - 1);
    const QualityLevel& b = qualityLevel(level);
    EXPECT_GE(b.renderScale, a.renderScale);
    EXPECT_GE(b.msaa, a.msaa);
    EXPECT_GE(b.pixelLights, a.pixelLights);
    EXPECT_GE(b.shadows, a.shadows);
    EXPECT_GE(b.softShadows, a.softShadows);
    EXPECT_GE(b.shadowResolution, a.shadowResolution);
    EXPECT_GE(b.shadowDistance, a.shadowDistance);
    EXPECT_TRUE(b.renderScale > a.renderScale || b.msaa > a.msaa || b.pixelLights > a.pixelLights ||
                b.shadows > a.shadows || b.softShadows > a.softShadows || b.shadowResolution > a.shadowResolution ||
                b.shadowDistance > a.shadowDistance);
  }
}

}  // namespace
}  // namespace bp::test

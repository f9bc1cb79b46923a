// Offscreen rendering checked by pixels: boxes, enabled flags, sky, effects, keywords, textures.

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

TEST_F(RenderTest, RedBoxInFrontOfTheCameraIsRedAtTheCentre) {
  addCamera();
  addBox(Color::red());
  frame();
  expectColour(centre(), 255, 0, 0);
  expectColour(pixel(1, 1), 0, 0, 255);  // the background round it
}

TEST_F(RenderTest, DisabledRendererOrCameraDrawsNothing) {
  struct Case {
    const char* what;
    bool cameraOff;
    Rgb expected;
  };
  for (const Case& c : {Case{"renderer", false, {0, 0, 255}}, Case{"camera", true, {0, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    engine->scene().clear();
    Camera& cam = addCamera();
    MeshRenderer& box = addBox(Color::red());
    if (c.cameraOff) cam.setEnabled(false);
    else box.setEnabled(false);
    frame();
    expectColour(centre(), c.expected.r, c.expected.g, c.expected.b);
    // And back on, it draws again.
    (c.cameraOff ? static_cast<Component&>(cam) : static_cast<Component&>(box)).setEnabled(true);
    frame();
    expectColour(centre(), 255, 0, 0);
  }
}

TEST_F(RenderTest, ChangingTheSkyMaterialChangesTheBackground) {
  Camera& cam = addCamera();
  cam.clearFlags = CameraClear::Skybox;
  auto& settings = engine->scene().createObject("Look").addComponent<RenderSettings>();
  settings.setSkybox(engine->assets().load<Material>("materials/sky_day.json"));
  frame();
  const Rgb day = centre();
  EXPECT_GT(day.b, day.r);  // a blue-white horizon
  settings.setSkybox(engine->assets().load<Material>("materials/sky_dusk.json"));
  frame();
  const Rgb dusk = centre();
  EXPECT_GT(dusk.r, dusk.b);  // an orange horizon
}

constexpr const char* kInvertShader = R"(
#ifdef VERTEX
FULLSCREEN_TRIANGLE
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { vec4 c = texture(_MainTex, v_uv); o_color = vec4(1.0 - c.rgb, c.a); }
#endif
)";

class InvertEffect : public Component {
  BP_COMPONENT(InvertEffect)
 public:
  std::shared_ptr<Material> material;
  int calls = 0;
  bool onRenderImage(RenderTexture& src, RenderTexture& dst) override {
    ++calls;
    blit(src, dst, material.get());
    return true;
  }
  static void describe(TypeBuilder&) {}
};

std::shared_ptr<Material> invertMaterial() {
  std::string err;
  auto shader = Shader::parse("invert", kInvertShader, err);
  EXPECT_TRUE(shader) << err;
  return std::make_shared<Material>(shader);
}

TEST_F(RenderTest, InvertingImageEffectsInvertAndChainInComponentOrder) {
  Camera& cam = addCamera();
  addBox(Color::red());
  auto& first = cam.gameObject().addComponent<InvertEffect>();
  first.material = invertMaterial();
  frame();
  expectColour(centre(), 0, 255, 255);
  expectColour(pixel(1, 1), 255, 255, 0);
  // A second inversion after the first gives the picture back; switched off, it is skipped.
  auto& second = cam.gameObject().addComponent<InvertEffect>();
  second.material = first.material;
  frame();
  expectColour(centre(), 255, 0, 0);
  EXPECT_EQ(first.calls, 2);
  EXPECT_EQ(second.calls, 1);
  second.setEnabled(false);
  frame();
  expectColour(centre(), 0, 255, 255);
}

// Effect buffers are held only while an effect draws: one for one effect, both for a chain, none
// once the effects are off (and the picture is the plain one again).
TEST_F(RenderTest, EffectBuffersAreHeldOnlyWhileAnEffectDraws) {
  Camera& cam = addCamera();
  addBox(Color::red());
  frame();
  const long long plain = renderer->stats().targetBytes;
  const long long sceneBuffer = 4LL * renderer->stats().sceneWidth * renderer->stats().sceneHeight;
  ASSERT_GT(plain, 0);
  auto& first = cam.gameObject().addComponent<InvertEffect>();
  first.material = invertMaterial();
  auto& second = cam.gameObject().addComponent<InvertEffect>();
  second.material = first.material;
  struct Case {
    bool first, second;
    long long extra;
    Rgb centre;
  };
  for (const Case& c : {Case{true, false, sceneBuffer, {0, 255, 255}}, Case{true, true, 2 * sceneBuffer, {255, 0, 0}},
                        Case{false, false, 0, {255, 0, 0}}, Case{false, true, sceneBuffer, {0, 255, 255}}}) {
    SCOPED_TRACE(testing::Message() << c.first << c.second);
    first.setEnabled(c.first);
    second.setEnabled(c.second);
    frame();
    EXPECT_EQ(renderer->stats().targetBytes, plain + c.extra);
    expectColour(centre(), c.centre.r, c.centre.g, c.centre.b);
  }
}

// A software GL is handed a frame of many triangles in batches (so that it never holds the whole
// frame's setup at once); the depth test still holds across the batches.
TEST_F(RenderTest, AFrameOfManyTrianglesIsHandedOverInBatchesAndDrawsTheSame) {
  addCamera();
  auto dense = std::make_shared<Mesh>(primitives::sphere(200, 50));  // 20,000 triangles, over a batch
  MeshRenderer& front = addBox(Color::red(), {0, 0, -1});
  front.setMesh(dense);
  MeshRenderer& back = addBox(Color::green(), {0, 0, 2});
  back.setMesh(dense);
  back.transform().setLocalScale(Vec3(6));
  frame();
  expectColour(centre(), 255, 0, 0);
  expectColour(pixel(8, 32), 0, 255, 0);  // the larger sphere behind, round the front one
  EXPECT_GE(renderer->stats().handovers, 2);  // one batch of two, drawn in two parts
}

// Each camera's effects change its own viewport only, whichever camera draws last, with and
// without multisampling and at a reduced render scale.
TEST_F(RenderTest, ImageEffectsOfEachCameraStayInsideItsViewport) {
  Camera& back = addCamera(Color(0, 0, 1, 1));
  Camera& front = addCamera(Color(0, 1, 0, 1));
  front.rect = {0.5f, 0, 0.5f, 1};  // the right half
  back.gameObject().addComponent<InvertEffect>().material = invertMaterial();
  for (int level : {0, 3, 5}) {
    SCOPED_TRACE(level);
    engine->screen().setQualityLevel(level, true);
    back.depth = 0;
    front.depth = 1;
    if (auto* e = front.gameObject().getComponent<InvertEffect>()) e->setEnabled(false);
    frame();
    expectColour(pixel(10, 32), 255, 255, 0);  // blue inverted
    expectColour(pixel(54, 32), 0, 255, 0);
    auto* frontEffect = front.gameObject().getComponent<InvertEffect>();
    if (!frontEffect) {
      frontEffect = &front.gameObject().addComponent<InvertEffect>();
      frontEffect->material = invertMaterial();
    }
    frontEffect->setEnabled(true);
    frame();
    expectColour(pixel(10, 32), 255, 255, 0);
    expectColour(pixel(54, 32), 255, 0, 255);  // green inverted
    std::swap(back.depth, front.depth);  // the inverted full view last, over everything
    frame();
    expectColour(pixel(10, 32), 255, 255, 0);
    expectColour(pixel(54, 32), 255, 255, 0);
  }
}

TEST_F(RenderTest, ShaderKeywordSelectsItsVariant) {
  constexpr const char* src = R"(
#pragma multi_compile RED_ON
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() {
#ifdef RED_ON
  o_color = vec4(1.0, 0.0, 0.0, 1.0);
#else
  o_color = vec4(0.0, 1.0, 0.0, 1.0);
#endif
}
#endif
)";
  std::string err;
  auto shader = Shader::parse("keyword", src, err);
  ASSERT_TRUE(shader) << err;
  EXPECT_EQ(shader->keywords, std::set<std::string>{"RED_ON"});
  addCamera();
  MeshRenderer& box = addBox(Color::white());
  box.setSharedMaterial(std::make_shared<Material>(shader));
  frame();
  expectColour(centre(), 0, 255, 0);
  box.material().enableKeyword("RED_ON");
  box.material().enableKeyword("NOT_DECLARED");  // ignored: no variant of its own
  frame();
  expectColour(centre(), 255, 0, 0);
  box.material().disableKeyword("RED_ON");
  frame();
  expectColour(centre(), 0, 255, 0);
}

TEST_F(RenderTest, TextureOffsetMovesTheTexture) {
  // Left half black, right half white, sampled without smoothing on a quad filling the view.
  auto tex = std::make_shared<Texture>();
  tex->image = std::make_shared<Image>();
  tex->image->width = 2;
  tex->image->height = 1;
  tex->image->rgba = {0, 0, 0, 255, 255, 255, 255, 255};
  tex->linear = false;
  addCamera();
  MeshRenderer& r = texturedQuad(tex);
  frame();
  expectColour(pixel(16, 32), 0, 0, 0);
  expectColour(pixel(48, 32), 255, 255, 255);
  r.material().setMainTextureOffset({0.5f, 0});
  frame();
  expectColour(pixel(16, 32), 255, 255, 255);
  expectColour(pixel(48, 32), 0, 0, 0);
}

TEST_F(RenderTest, SeveralCamerasRenderInDepthOrderIntoTheirViewports) {
  Camera& back = addCamera(Color(0, 0, 1, 1));
  Camera& front = addCamera(Color(0, 1, 0, 1));
  back.depth = 0;
  front.depth = 1;
  front.rect = {0.5f, 0, 0.5f, 1};  // the right half
  frame();
  expectColour(pixel(10, 32), 0, 0, 255);
  expectColour(pixel(54, 32), 0, 255, 0);
  std::swap(back.depth, front.depth);  // now the full-screen camera draws last, over everything
  frame();
  expectColour(pixel(54, 32), 0, 0, 255);
}

TEST_F(RenderTest, OverlayDrawsOverTheViewInPixelsFromTheBottomLeft) {
  addCamera(Color(0, 0, 0, 1));
  frame();
  Overlay overlay;
  OverlayQuad solid;
  solid.corners = {Vec2{0, 0}, Vec2{0, 16}, Vec2{16, 16}, Vec2{16, 0}};
  solid.tint = Color(1, 0, 0, 1);
  overlay.add(solid);
  OverlayQuad half = solid;  // drawn after, half see-through white over the red
  half.corners = {Vec2{8, 0}, Vec2{8, 16}, Vec2{16, 16}, Vec2{16, 0}};
  half.tint = Color(1, 1, 1, 0.5f);
  overlay.add(half);
  renderer->drawOverlay(overlay);
  image = renderer->readPixels();
  expectColour(pixel(4, 60), 255, 0, 0);       // bottom-left corner: rows run from the top
  expectColour(pixel(12, 60), 255, 128, 128);  // blended
  expectColour(pixel(4, 4), 0, 0, 0);          // top-left untouched
}

TEST_F(RenderTest, AnOverlayPictureRepeatedInsideItsRectangleWrapsRound) {
  addCamera(Color(0, 0, 0, 1));
  frame();
  auto picture = std::make_shared<Image>();  // left texel red, right texel blue
  picture->width = 2;
  picture->height = 1;
  picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  Overlay overlay;
  OverlayQuad quad;
  quad.corners = {Vec2{0, 0}, Vec2{0, 16}, Vec2{32, 16}, Vec2{32, 0}};
  quad.uvs = {Vec2{0, 1}, Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 1}};  // twice across
  quad.image = picture;
  overlay.add(quad);
  renderer->drawOverlay(overlay);
  image = renderer->readPixels();
  expectColour(pixel(4, 56), 255, 0, 0, 40);
  expectColour(pixel(12, 56), 0, 0, 255, 40);
  expectColour(pixel(20, 56), 255, 0, 0, 40);  // the second copy, not the edge smeared on
  expectColour(pixel(28, 56), 0, 0, 255, 40);
}

TEST_F(RenderTest, ShadowsFollowTheQualityLevel) {
  addCamera();
  addBox(Color::red());
  SceneObject& sun = engine->scene().createObject("Sun");
  sun.transform().setEulerAngles({50, 0, 0});
  Light& l = sun.addComponent<Light>();
  l.type = LightType::Directional;
  l.shadows = true;
  for (int level = 0; level <= 5; ++level) {
    SCOPED_TRACE(level);
    engine->screen().setQualityLevel(level);
    frame();
    EXPECT_EQ(renderer->stats().shadowCasters > 0, level >= 3);
    expectColour(centre(), 255, 0, 0);  // MSAA and render scale keep the picture
  }
}

}  // namespace
}  // namespace bp::test

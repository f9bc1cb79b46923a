#pragma once
// An engine with an offscreen GPU renderer, and helpers to build small scenes and read pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace bp::test {

struct Rgb {
  int r, g, b;
};

// `shaderCacheDir`: where program binaries and the first frame's record are kept, as the game
// keeps them under its data dir.
inline std::unique_ptr<Engine> makeRenderEngine(int w = 64, int h = 64, bool gpu = true,
                                                std::optional<std::filesystem::path> shaderCacheDir = {}) {
  RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = gpu;
  rc.offscreen = true;
  rc.width = w;
  rc.height = h;
  rc.shaderCacheDir = std::move(shaderCacheDir);
  return createEngine(rc);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeRenderEngine();
    renderer = engine->service<Renderer>();
    // No silent skip: a machine without Mesa's EGL fails here, saying why.
    ASSERT_TRUE(renderer && renderer->hasGpu())
        << "no offscreen GL ES 3 context: " << (engine->log().lines().empty() ? "" : engine->log().lines().back());
  }

  // A camera at z = -5 looking along +Z at the origin, clearing to `background`.
  Camera& addCamera(Color background = Color(0, 0, 1, 1)) {
    SceneObject& o = engine->scene().createObject("Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -5});
    Camera& c = o.addComponent<Camera>();
    c.clearFlags = CameraClear::SolidColor;
    c.backgroundColor = background;
    return c;
  }
  // An unlit box at the origin in `color`.
  MeshRenderer& addBox(Color color, Vec3 pos = {0, 0, 0}) {
    SceneObject& o = engine->scene().createObject("Box");
    o.transform().setPosition(pos);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(engine->assets().load<Mesh>("Box"));
    r.setSharedMaterial(engine->assets().load<Material>("materials/unlit.json"));
    r.color = color;
    return r;
  }
  // An unlit quad filling a 64 x 64 view from addCamera(), showing `texture`.
  MeshRenderer& texturedQuad(const std::shared_ptr<Texture>& texture) {
    SceneObject& q = engine->scene().createObject("Quad");
    q.transform().setLocalScale({6, 6, 1});
    MeshRenderer& r = q.addComponent<MeshRenderer>();
    r.setMesh(engine->assets().load<Mesh>("Quad"));
    r.setSharedMaterial(engine->assets().load<Material>("materials/unlit.json"));
    r.material().setMainTexture(texture);
    return r;
  }
  // A directional light turned to `euler`.
  Light& addSun(Vec3 euler, bool shadows = false) {
    SceneObject& o = engine->scene().createObject("Sun");
    o.transform().setEulerAngles(euler);
    Light& l = o.addComponent<Light>();
    l.type = LightType::Directional;
    l.shadows = shadows;
    return l;
  }
  // A box drawn with the standard lit shader.
  MeshRenderer& litBox(Color color, Vec3 pos = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
    SceneObject& o = engine->scene().createObject("Lit");
    o.transform().setPosition(pos);
    o.transform().setLocalScale(scale);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(engine->assets().load<Mesh>("Box"));
    r.material().setColor(color);
    return r;
  }
  Rgb pixel(int x, int y) {  // x, y from the top-left
    if (image.empty()) image = renderer->readPixels();
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  Rgb centre() { return pixel(image.width / 2, image.height / 2); }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
    image = renderer->readPixels();
  }

  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Image image;
};

inline void expectColour(const Rgb& got, int r, int g, int b, int tolerance = 3) {
  EXPECT_NEAR(got.r, r, tolerance);
  EXPECT_NEAR(got.g, g, tolerance);
  EXPECT_NEAR(got.b, b, tolerance);
}

}  // namespace bp::test

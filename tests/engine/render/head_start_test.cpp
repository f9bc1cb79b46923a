// GL work done ahead of the first frame on the context's worker (gl_head_start.h): what fits the
// first frame is taken, what does not is built again, and the picture is the same either way.

#include <cstring>

#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

// A lit scene with the sun's shadow, so the frame, scene and shadow buffers all take part.
void buildScene(Engine& e) {
  SceneObject& cam = e.scene().createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 2, -6});
  cam.transform().setEulerAngles({15, 0, 0});
  Camera& c = cam.addComponent<Camera>();
  c.clearFlags = CameraClear::SolidColor;
  c.backgroundColor = Color(0.2f, 0.3f, 0.6f, 1);
  SceneObject& sun = e.scene().createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  Light& l = sun.addComponent<Light>();
  l.type = LightType::Directional;
  l.shadows = true;
  for (Vec3 p : {Vec3(0, 0.5f, 0), Vec3(1.5f, 0.5f, 1)}) {
    SceneObject& o = e.scene().createObject("Box");
    o.transform().setPosition(p);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(e.assets().load<Mesh>("Box"));
    r.material().setColor(Color(0.8f, 0.4f, 0.2f, 1));
  }
  SceneObject& ground = e.scene().createObject("Ground");
  MeshRenderer& g = ground.addComponent<MeshRenderer>();
  g.setMesh(e.assets().load<Mesh>("Plane"));
}

struct Drawn {
  Image picture;
  RenderStats stats;
};

// An engine whose context's worker made targets for `madeW` x `madeH` at the default level; the
// screen is then set to `w` x `h`, `level` and `renderHeight` before the first frame.
Drawn drawFirstFrame(int madeW, int madeH, int w, int h, int level, int renderHeight) {
  auto e = makeRenderEngine(madeW, madeH);
  Renderer* r = e->service<Renderer>();
  EXPECT_TRUE(r && r->mayDraw());
  e->screen().width = w;
  e->screen().height = h;
  e->screen().setQualityLevel(level);
  e->screen().setRenderHeight(renderHeight);
  buildScene(*e);
  e->frame(1.0 / 60.0);
  return {r->readPixels(), r->stats()};
}

TEST(HeadStart, TargetsMadeAheadAreTakenWhenTheyFitAndBuiltAgainWhenNot) {
  struct Case {
    const char* what;
    int madeW, madeH, w, h, level, renderHeight;
    int builds;  // targets built on the main thread
    int sceneW, sceneH;
  };
  const Case cases[] = {
      {"the screen and level made for", 64, 48, 64, 48, 3, 0, 0, 64, 48},
      {"another screen size", 32, 32, 64, 48, 3, 0, 1, 64, 48},
      {"another level (multisampled)", 64, 48, 64, 48, 5, 0, 1, 64, 48},
      {"another level (render scale)", 64, 48, 64, 48, 0, 0, 1, 48, 36},
      {"a render height of its own", 64, 48, 64, 48, 3, 24, 1, 32, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn got = drawFirstFrame(c.madeW, c.madeH, c.w, c.h, c.level, c.renderHeight);
    ASSERT_EQ(got.picture.width, c.w);
    ASSERT_EQ(got.picture.height, c.h);
    EXPECT_EQ(got.stats.targetBuilds, c.builds);
    EXPECT_EQ(got.stats.sceneWidth, c.sceneW);
    EXPECT_EQ(got.stats.sceneHeight, c.sceneH);
    // The same picture as targets built on the main thread for the same screen and level.
    const Drawn here = drawFirstFrame(c.w / 2, c.h / 2, c.w, c.h, c.level, c.renderHeight);
    EXPECT_EQ(here.stats.targetBuilds, 1);
    EXPECT_TRUE(got.picture.rgba == here.picture.rgba);
  }
}

}  // namespace
}  // namespace bp::test

// GL work done ahead of the first frame on the context's worker (gl_head_start.h): what fits the
// first frame is taken, what does not is built again, and the picture is the same either way.
// With a folder for program binaries, the states the first frame drew are drawn ahead at the
// next start (gl_warm_up.h), at every quality level, and the picture is the same.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "engine/render/quality.h"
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

// The first frame of the lit scene at `level`, with program binaries and the first frame's
// record kept in `dir`; what the log says was drawn ahead ("" when it says nothing).
Drawn drawWithCache(const std::filesystem::path& dir, int level, std::string& ahead) {
  auto e = makeRenderEngine(64, 48, true, dir);
  Renderer* r = e->service<Renderer>();
  EXPECT_TRUE(r && r->mayDraw());
  e->screen().setQualityLevel(level);
  buildScene(*e);
  e->frame(1.0 / 60.0);
  Drawn d{r->readPixels(), r->stats()};
  e->frame(1.0 / 60.0);  // the record is written as the second frame begins
  ahead.clear();
  for (const std::string& line : e->log().lines())
    if (line.rfind("first frame:", 0) == 0) ahead = line;
  return d;
}

TEST(HeadStart, TheFirstFramesStatesAreDrawnAheadAtTheNextStartAndThePictureIsTheSame) {
  const std::regex said(R"(first frame: (\d+) draw states drawn ahead, (\d+) new)");
  for (int level = 0; level < kQualityLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bp_warm_up_" + std::to_string(::getpid()) + "_" + std::to_string(level));
    std::filesystem::remove_all(dir);
    std::string first, second;
    const Drawn cold = drawWithCache(dir, level, first);
    const Drawn warm = drawWithCache(dir, level, second);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first, m, said)) << first;
    EXPECT_EQ(m[1], "0");
    const std::string states = m[2];
    EXPECT_NE(states, "0");
    ASSERT_TRUE(std::regex_match(second, m, said)) << second;
    EXPECT_EQ(m[1], states);
    EXPECT_EQ(m[2], "0") << "the main thread drew states the worker had not";
    EXPECT_EQ(warm.stats.targetBuilds, 0);
    EXPECT_TRUE(warm.picture.rgba == cold.picture.rgba);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace bp::test

// The trail renderer: a ribbon along the path its object moved, of its width, lying on the
// surface, fading out after its lifetime.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

struct TrailScene {
  std::unique_ptr<Engine> e = makeEngine();
  SceneObject* mover = nullptr;
  TrailRenderer* trail = nullptr;
  TrailScene() {
    loadScene(*e, R"({"objects": [{"name": "Mover", "components": [
        {"type": "TrailRenderer", "width": 0.4, "time": 2, "fadeTime": 1, "minVertexDistance": 0.25,
         "lift": 0.02}]}]})");
    mover = e->scene().find("Mover");
    trail = mover->getComponent<TrailRenderer>();
  }
  // Moves along +X by `step` metres a frame.
  void move(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      mover->transform().setPosition(mover->transform().position() + Vec3(step, 0, 0));
      e->frame(1.0 / 60.0);
    }
  }
};

TEST(TrailRenderer, LaysARibbonOfItsWidthAlongThePathOnTheSurface) {
  TrailScene s;
  s.move(60, 0.1f);  // 6 m
  const auto& pts = s.trail->points();
  ASSERT_GE(pts.size(), 20u);
  EXPECT_LE(pts.size(), 31u) << "a point every 0.25 m at most";
  const Mesh* m = s.trail->ribbon();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->positions.size(), 2 * pts.size());
  EXPECT_EQ(m->indices.size(), 6 * (pts.size() - 1));
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec3 a = m->positions[2 * i], b = m->positions[2 * i + 1];
    EXPECT_NEAR(glm::distance(a, b), 0.4f, 1e-4f) << i;
    EXPECT_NEAR(a.y, 0.02f, 1e-5f) << "lifted along the normal";
    EXPECT_NEAR(a.z, -b.z, 1e-5f) << "across the path";
  }
  // On a slope the ribbon lies in the slope's plane.
  s.trail->setSurfaceNormal(Vec3(0, 1, -1));
  s.move(10, 0.3f);
  const Vec3 n = glm::normalize(Vec3(0, 1, -1));
  const size_t last = 2 * (s.trail->points().size() - 1);
  EXPECT_NEAR(glm::dot(s.trail->ribbon()->positions[last] - s.trail->ribbon()->positions[last + 1], n), 0, 1e-4f);
}

TEST(TrailRenderer, OldSegmentsFadeAfterTheLifetimeAndGo) {
  TrailScene s;
  s.move(30, 0.1f);
  s.trail->emitting = false;
  const size_t laid = s.trail->points().size();
  s.move(60, 0.1f);  // one more second: nothing new, nothing faded yet
  EXPECT_EQ(s.trail->points().size(), laid);
  EXPECT_FLOAT_EQ(s.trail->ribbon()->colors.back().a, 1.0f);
  s.move(75, 0.0f);  // the newest point is 2.25 s old: a quarter of its fade done
  ASSERT_FALSE(s.trail->points().empty());
  const float a = s.trail->ribbon()->colors.back().a;
  EXPECT_NEAR(a, 0.75f, 0.05f);
  EXPECT_LT(s.trail->ribbon()->colors.front().a, a) << "older points further gone";
  s.move(60, 0.0f);
  EXPECT_TRUE(s.trail->points().empty());
  EXPECT_TRUE(s.trail->ribbon()->positions.empty());
  EXPECT_FLOAT_EQ(s.trail->strengthAt(1.9f), 1.0f);
  EXPECT_FLOAT_EQ(s.trail->strengthAt(2.5f), 0.5f);
}

// Headless the ribbon is built only when asked for: asked late, it is still the one of the frame
// that last moved the trail, whatever was changed since, and the same as one asked every frame.
TEST(TrailRenderer, ARibbonAskedForLateIsTheOneOfItsFrame) {
  TrailScene every, late;
  for (TrailScene* s : {&every, &late}) s->trail->setSurfaceNormal(Vec3(0.2f, 1, 0));
  for (int i = 0; i < 220; ++i) {
    for (TrailScene* s : {&every, &late}) {
      if (i == 90) s->trail->emitting = false;  // fading from here on
      if (i == 40) s->trail->clear();
      s->move(1, i < 60 ? 0.1f : 0.05f);
    }
    ASSERT_NE(every.trail->ribbon(), nullptr);
  }
  late.trail->width = 3;
  late.trail->lift = 1;
  late.trail->color.a = 0.1f;
  late.trail->fadeTime = 9;
  const Mesh& a = *every.trail->ribbon();
  const Mesh& b = *late.trail->ribbon();
  ASSERT_FALSE(a.positions.empty());
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.uvs, b.uvs);
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.colors.size(), b.colors.size());
  for (size_t i = 0; i < a.colors.size(); ++i) EXPECT_EQ(a.colors[i].a, b.colors[i].a) << i;
  EXPECT_LT(a.colors.front().a, 1.0f) << "the run ends part way through the fade";
}

TEST(TrailRenderer, ItsDrawingGoesWithIt) {
  TrailScene s;
  s.move(5, 0.3f);
  ASSERT_NE(s.e->scene().find("Trail"), nullptr);
  s.e->destroy(*s.mover);
  step(*s.e);
  EXPECT_EQ(s.e->scene().find("Trail"), nullptr);
}

}  // namespace
}  // namespace bp::test

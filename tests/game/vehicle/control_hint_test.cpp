// The hints of the control choice: the poses of one cycle, and that they move on real time while
// the game's clock stands still.

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/vehicle/control_hint.h"
#include "tests/support/test_engine.h"

using namespace bp;

namespace {

TEST(ControlHint, PosesOfOneCycle) {
  ControlHint swing;
  swing.swing = 90;
  ControlHint slide;
  slide.travel = {40, 0};
  ControlHint hop;
  hop.travel = {58, 0};
  hop.hop = true;
  hop.press = 0.2f;
  ControlHint ring;
  ring.travel = {58, 0};
  ring.hop = true;
  ring.press = 0.2f;
  ring.ripple = true;
  struct Row {
    const char* what;
    const ControlHint& hint;
    float u;
    float angle, x, scale, alpha;
  } rows[] = {
      {"a swing starts straight", swing, 0, 0, 0, 1, 1},
      {"turns right (clockwise) first", swing, 0.25f, 90, 0, 1, 1},
      {"then left", swing, 0.75f, -90, 0, 1, 1},
      {"a whole cycle later it is back", swing, 1.25f, 90, 0, 1, 1},
      {"a slide goes right first", slide, 0.25f, 0, 40, 1, 1},
      {"and left", slide, 0.75f, 0, -40, 1, 1},
      {"a hop starts on the left", hop, 0.0f, 0, -58, 1, 1},
      {"presses in the middle of its beat", hop, 0.25f, 0, -58, 0.8f, 1},
      {"then jumps right", hop, 0.5f, 0, 58, 1, 1},
      {"and presses there", hop, 0.75f, 0, 58, 0.8f, 1},
      {"a ring starts small and solid", ring, 0.0f, 0, -58, 0, 1},
      {"grows as it fades", ring, 0.25f, 0, -58, 0.6f, 0.5f},
      {"and begins again on the other side", ring, 0.5f, 0, 58, 0, 1},
  };
  for (const Row& r : rows) {
    const ControlHint::Pose p = r.hint.poseAt(r.u);
    EXPECT_NEAR(p.angle, r.angle, 1e-3f) << r.what;
    EXPECT_NEAR(p.offset.x, r.x, 1e-3f) << r.what;
    EXPECT_NEAR(p.offset.y, 0, 1e-3f) << r.what;
    EXPECT_NEAR(p.scale, r.scale, 1e-3f) << r.what;
    EXPECT_NEAR(p.alpha, r.alpha, 1e-3f) << r.what;
  }
}

// At time scale 0, as under the choice, the hint still moves: a quarter of its period later the
// wheel is turned by its swing, about its own place, and its picture keeps its colour.
TEST(ControlHint, MovesOnRealTimeWhileTheGameStandsStill) {
  auto e = test::makeEngine();
  test::loadScene(*e, R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Wheel", "components": [
        {"type": "RectTransform", "sizeDelta": [160, 160], "anchoredPosition": [30, 70]},
        {"type": "UiImage", "color": "#FFFFFFC0"},
        {"type": "ControlHint", "period": 2, "swing": 90}]}]}]})");
  e->time().setTimeScale(0);
  SceneObject* wheel = e->scene().findByPath("Canvas/Wheel");
  test::step(*e, 1, 0.0);
  const float t0 = e->time().unscaledTime();
  test::step(*e, 30, 1.0 / 60.0);  // half a second: a quarter of the period
  EXPECT_EQ(e->time().time(), 0.0f);
  const float u = (e->time().unscaledTime() - t0) / 2;
  EXPECT_NEAR(u, 0.25f, 1e-3f);
  float z = wheel->transform().localEulerAngles().z;
  if (z > 180) z -= 360;
  EXPECT_NEAR(z, -90.0f, 1.0f) << "clockwise on screen";
  const Vec2 at = wheel->getComponent<RectTransform>()->anchoredPosition();
  EXPECT_NEAR(at.x, 30, 1e-3f);
  EXPECT_NEAR(at.y, 70, 1e-3f);
  EXPECT_NEAR(wheel->getComponent<UiImage>()->getColor().a, 0xC0 / 255.0f, 1e-3f);
}

}  // namespace

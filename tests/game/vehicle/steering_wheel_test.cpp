// The on-screen steering wheel: turning it with a finger, the dead zone round its centre, and the
// spring back to the middle.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pointer_event.h"
#include "game/vehicle/steering_wheel.h"
#include "tests/support/test_engine.h"

using namespace bp;

namespace {

struct WheelScene {
  std::unique_ptr<Engine> engine = test::makeEngine();
  Input& input = *engine->service<Input>();
  SteeringWheel* wheel = nullptr;

  WheelScene() {
    test::loadScene(*engine, R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Wheel", "components": [
          {"type": "RectTransform", "sizeDelta": [240, 240], "anchoredPosition": [-150, -60]},
          {"type": "UiImage"},
          {"type": "SteeringWheel", "UI_Element": "Canvas/Wheel"}]}]}]})");
    wheel = engine->scene().findByPath("Canvas/Wheel")->getComponent<SteeringWheel>();
    test::step(*engine);
  }
  // The picture's turn on screen, degrees clockwise.
  float shownAngle() {
    return -wrapAngle180(engine->scene().findByPath("Canvas/Wheel")->transform().localEulerAngles().z);
  }
  Vec2 at(float dx, float dy) { return wheel->centerPoint + Vec2(dx, dy); }
  PointerEvent event(Vec2 p) {
    PointerEvent e;
    e.position = p;
    return e;
  }
};

}  // namespace

TEST(SteeringWheel, CentreIsTheMiddleOfItsRectangle) {
  WheelScene s;
  const auto c = s.wheel->rectT->worldCorners();
  EXPECT_FLOAT_EQ(s.wheel->centerPoint.x, (c[0].x + c[2].x) / 2);
  EXPECT_FLOAT_EQ(s.wheel->centerPoint.y, (c[0].y + c[2].y) / 2);
}

// Through the real pointer: press at the top of the wheel, drag to its right side, let go.
TEST(SteeringWheel, FingerTurnsItAndItSpringsBackWhenLetGo) {
  WheelScene s;
  s.input.mouseButtonEvent(true, s.at(0, 100));
  test::step(*s.engine);
  EXPECT_TRUE(s.wheel->wheelBeingHeld);
  for (int i = 1; i <= 6; ++i) {
    const float a = glm::radians(15.0f * static_cast<float>(i));
    s.input.mouseMove(s.at(100 * std::sin(a), 100 * std::cos(a)));
    test::step(*s.engine);
  }
  EXPECT_NEAR(s.wheel->wheelAngle, 90, 0.01f);
  EXPECT_NEAR(s.wheel->GetClampedValue(), 0.45f, 1e-4f);
  EXPECT_NEAR(s.shownAngle(), 90, 0.01f);
  test::step(*s.engine, 30);
  EXPECT_NEAR(s.wheel->wheelAngle, 90, 0.01f) << "held: it stays";

  s.input.mouseButtonEvent(false, s.at(100, 0));
  test::step(*s.engine);
  EXPECT_FALSE(s.wheel->wheelBeingHeld);
  test::step(*s.engine, 27);  // 90 degrees at 200 a second take 0.45 s
  EXPECT_EQ(s.wheel->wheelAngle, 0);
  EXPECT_EQ(s.shownAngle(), 0);
}

TEST(SteeringWheel, TurnsNoFurtherThanFullLock) {
  WheelScene s;
  s.wheel->PressEvent(s.event(s.at(0, 100)));
  // Round and round clockwise, in 30-degree steps.
  for (int i = 1; i <= 36; ++i) {
    const float a = glm::radians(30.0f * static_cast<float>(i));
    s.wheel->DragEvent(s.event(s.at(100 * std::sin(a), 100 * std::cos(a))));
  }
  EXPECT_FLOAT_EQ(s.wheel->wheelAngle, 200);
  EXPECT_FLOAT_EQ(s.wheel->GetClampedValue(), 1);
}

struct ReturnCase {
  float from;
  double dt;
  int frames;  // one second
};
class WheelReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(WheelReturn, FromFullLockToExactlyZeroInOneSecond) {
  const ReturnCase& c = GetParam();
  WheelScene s;
  s.wheel->wheelAngle = c.from;
  test::step(*s.engine, c.frames - 1, c.dt);
  EXPECT_NE(s.wheel->wheelAngle, 0) << "not before the second is up";
  EXPECT_LT(std::abs(s.wheel->wheelAngle), 200 * c.dt + 0.01);
  EXPECT_EQ(std::signbit(s.wheel->wheelAngle), std::signbit(c.from)) << "no overshoot";
  test::step(*s.engine, 1, c.dt);
  EXPECT_EQ(s.wheel->wheelAngle, 0.0f);
  test::step(*s.engine, 5, c.dt);
  EXPECT_EQ(s.wheel->wheelAngle, 0.0f);
  EXPECT_EQ(s.shownAngle(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, WheelReturn,
                         ::testing::Values(ReturnCase{200, 1.0 / 60.0, 60}, ReturnCase{-200, 1.0 / 60.0, 60},
                                           ReturnCase{200, 1.0 / 30.0, 30}, ReturnCase{200, 1.0 / 50.0, 50}));

// Within 20 pixels of the centre a drag turns nothing but re-bases the reference angle, so
// leaving the zone causes no jump.
TEST(SteeringWheel, DeadZoneTurnsNothingAndLeavesNoJump) {
  WheelScene s;
  struct Step {
    float dx, dy;
    float angle;  // wheelAngle after it
  };
  const Step steps[] = {
      {0, 100, 0},       // press at the top: reference 0
      {10, 10, 0},       // 14 px from the centre, pointer at 45 degrees
      {20, 0, 0},        // exactly 20 px is still inside, at 90 degrees
      {100, 0, 0},       // out again at 90 degrees: nothing to catch up
      {100, -100, 45},   // a real turn of 45 degrees
      {-5, -19, 45},     // back into the zone, on the left
  };
  s.wheel->PressEvent(s.event(s.at(steps[0].dx, steps[0].dy)));
  for (const Step& st : steps) {
    s.wheel->DragEvent(s.event(s.at(st.dx, st.dy)));
    EXPECT_NEAR(s.wheel->wheelAngle, st.angle, 1e-3f) << st.dx << ", " << st.dy;
  }
  // Released inside the zone: the release turns nothing either.
  s.wheel->ReleaseEvent(s.event(s.at(0, 0)));
  EXPECT_NEAR(s.wheel->wheelAngle, 45, 1e-3f);
  EXPECT_FALSE(s.wheel->wheelBeingHeld);
}

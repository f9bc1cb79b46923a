// The input state of a frame, fed as a backend or a script would between frames.

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace bp {
namespace {

// Feeds key, touch, mouse, accelerometer and gamepad input into an Input and checks what a game
// reads back, frame by frame. The tests follow one cycle: feed events, call beginFrame, then read,
// so an expectation describes the frame that the latest beginFrame opened. Presses and releases
// show for a single frame, while a held key or button stays true until it is let go. Each test has
// its own Input, so nothing carries over between them.
TEST(Input, GoneDownIsTrueForExactlyOneFrame) {
  Input in;
  in.setKey(Key::Space, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.key(Key::Space));
  in.setKey(Key::Space, true);  // key repeat: no second press
  in.beginFrame();
  EXPECT_FALSE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.key(Key::Space));
  in.setKey(Key::Space, false);
  in.beginFrame();
  EXPECT_TRUE(in.keyUp(Key::Space));
  EXPECT_FALSE(in.key(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.keyUp(Key::Space));
}

// Escape is still held in the second frame, so backPressed follows the press and not the held
// state.
TEST(Input, BackKeyIsEscapeGoneDown) {
  Input in;
  in.setKey(Key::Escape, true);
  in.beginFrame();
  EXPECT_TRUE(in.backPressed());
  in.beginFrame();
  EXPECT_FALSE(in.backPressed());
}

TEST(Input, KeyNames) {
  struct Case { const char* name; Key key; };
  for (Case c : {Case{"a", Key::A}, Case{"Z", Key::Z}, Case{"7", Key::Num7}, Case{"Escape", Key::Escape},
                 Case{"space", Key::Space}, Case{"ENTER", Key::Enter}, Case{"left", Key::Left},
                 Case{"f13", Key::None}, Case{"", Key::None}}) {
    EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    // Unknown and empty names give Key::None, which has no round trip to check. The others are
    // compared as keys, not text, because lookup ignores case and the spelling may differ.
    if (c.key != Key::None) {
      EXPECT_EQ(keyFromName(keyName(c.key)), c.key);
    }
  }
}

TEST(Input, TouchPhasesAndMovement) {
  Input in;
  in.touchDown(3, {10, 10});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.touchMove(3, {15, 12});
  // Moves within one frame add up: (10, 10) to (15, 12) to (20, 20) gives a delta of (10, 10), not
  // the last hop's (5, 8).
  in.touchMove(3, {20, 20});
  in.beginFrame();
  EXPECT_EQ(in.touchById(3)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.touchById(3)->deltaPosition, Vec2(10, 10));
  in.beginFrame();
  EXPECT_EQ(in.touchById(3)->phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touchById(3)->deltaPosition, Vec2(0, 0));
  in.touchUp(3, {20, 20});
  in.beginFrame();
  EXPECT_EQ(in.touchById(3)->phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame so that its release can be seen; the next beginFrame
  // drops it.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TapBetweenTwoFramesStillShowsBothPhases) {
  Input in;
  in.touchDown(1, {5, 5});
  in.touchUp(1, {5, 5});
  // The release has already been fed, but it is held back a frame so that Began is not lost.
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  // Up and down again between frames: the old touch ends, the new one begins a frame later.
  in.touchDown(1, {7, 7});
  in.touchUp(1, {7, 7});
  in.touchDown(1, {9, 9});
  // Three events for one finger take three frames: the second shows the release, the third the new
  // press at (9, 9).
  in.beginFrame();
  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].position, Vec2(9, 9));
}

TEST(Input, MouseIsTouchZeroAndFeedsTheAxes) {
  Input in;
  in.mouseMove({100, 100});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);  // no button: no touch
  in.mouseButtonEvent(true, {100, 100});
  in.mouseMove({130, 80});
  in.mouseWheel(2);
  in.beginFrame();
  EXPECT_TRUE(in.mouseButtonDown());
  ASSERT_NE(in.touchById(Input::kMouseFinger), nullptr);
  EXPECT_EQ(in.touchById(Input::kMouseFinger)->position, Vec2(130, 80));
  // The mouse went from (100, 100) to (130, 80), a move of (30, -20), and the axes give a tenth of
  // that. The wheel's 2 comes through unscaled.
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 2.0f);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
  // With no new events the motion and wheel axes fall back to zero, while the button stays held.
  in.beginFrame();
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);
  in.mouseButtonEvent(false, {130, 80});
  in.beginFrame();
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_EQ(in.touchById(Input::kMouseFinger)->phase, TouchPhase::Ended);
}

TEST(Input, AccelerometerAndGamepads) {
  Input in;
  EXPECT_EQ(in.acceleration(), Vec3(0, 0, 0));
  in.setAcceleration({0.3f, -1, 0});
  GamepadState pad;
  pad.connected = true;
  pad.buttons[static_cast<size_t>(GamepadButton::A)] = true;
  pad.axes[static_cast<size_t>(GamepadAxis::LeftX)] = -0.5f;
  in.setGamepad(1, pad);
  in.beginFrame();
  EXPECT_EQ(in.acceleration(), Vec3(0.3f, -1, 0));
  EXPECT_TRUE(in.gamepad(1).buttons[static_cast<size_t>(GamepadButton::A)]);
  EXPECT_FLOAT_EQ(in.gamepad(1).axes[static_cast<size_t>(GamepadAxis::LeftX)], -0.5f);
  EXPECT_FALSE(in.gamepad(0).connected);
  // An index that was never set reads as a disconnected pad.
  EXPECT_FALSE(in.gamepad(9).connected);
}

}  // namespace
}  // namespace bp

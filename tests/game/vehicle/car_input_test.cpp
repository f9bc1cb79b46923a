// The driving HUD's input: control modes, the handlers of the on-screen controls (reverse and its
// alarm, brake lights), and the keyboard and gamepad driving through those same handlers.

#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/ui/ui_image.h"
#include "game/vehicle/controll_selection.h"
#include "tests/game/vehicle/hud_fixture.h"

using namespace bp;
using vehicle_test::Hud;
using vehicle_test::kHud;

namespace {

struct ModeCase {
  const char* name;
  // Empty means the key is not stored at all, which is different from a stored 0.
  std::optional<int> stored;
  int mode;
  bool arrowsShown, wheelShown;
  float steer;  // with the arrow held left, the wheel at +100 of 200 degrees and the device tilted right
};

class ControlModes : public ::testing::TestWithParam<ModeCase> {};

}  // namespace

TEST_P(ControlModes, ShowTheirControlGroupAndTakeSteeringFromIt) {
  const ModeCase& c = GetParam();
  Hud h;
  h.loadHud(c.stored);
  // An unknown stored number falls back to mode 0 for steering, yet hides neither control group,
  // as the last case shows.
  EXPECT_EQ(h.input->controllType, c.mode);
  EXPECT_EQ(h.object("Canvas/Arrows")->activeSelf(), c.arrowsShown);
  EXPECT_EQ(h.object("Canvas/WheelGroup")->activeSelf(), c.wheelShown);
  EXPECT_FALSE(h.object("Guide")->activeSelf()) << "the guide arrow starts hidden";

  // Arrow, wheel and tilt are all fed at once with different values, so the result tells which one
  // was used: -1 from the arrow, 100 / 200 = 0.5 from the wheel, 1 from the tilt.
  h.input->Steer(true);
  SteeringWheel& w = h.wheelControl();
  w.wheelBeingHeld = true;
  w.wheelAngle = 100;
  h.keys.setAcceleration(Vec3(0.5f, 0, 0));
  h.run(1.0f);
  // Half a unit of tilt is already enough for full steering.
  EXPECT_FLOAT_EQ(h.input->GetAxisH, 1.0f) << "the tilt filter runs in every mode";
  EXPECT_FLOAT_EQ(h.input->SteerInput, c.steer);
  // ...and that is what the vehicle was given.
  EXPECT_FLOAT_EQ(h.wheel(0).steerAngle(), c.steer * h.car->MaximumSteerAngle);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, ControlModes,
                         ::testing::Values(ModeCase{"Arrows", 0, 0, true, false, -1.0f},
                                           ModeCase{"SteeringWheel", 1, 1, false, true, 0.5f},
                                           ModeCase{"Tilt", 2, 2, false, false, 1.0f},
                                           ModeCase{"Absent", std::nullopt, 0, true, false, -1.0f},
                                           ModeCase{"Unknown", 7, 0, true, true, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarInput, ResetAxesTakesTheCurrentHoldAsLevel) {
  Hud h;
  h.loadHud(2);
  h.keys.setAcceleration(Vec3(0.3f, -0.9f, 0));
  h.run(1.0f);
  // The tilt must steer fully first, or the zero after the reset would prove nothing.
  ASSERT_FLOAT_EQ(h.input->SteerInput, 1.0f);
  // The device is not moved afterwards. The same hold that gave full steering now has to read as
  // straight ahead.
  h.input->ResetAxes();
  h.run(0.1f);
  EXPECT_NEAR(h.input->SteerInput, 0.0f, 1e-6f);
}

TEST(ControllSelection, StoresTheModeForTheNextGameplayScene) {
  Hud h;
  h.loadHud(0);
  ControllSelection& sel = h.object("Guide")->addComponent<ControllSelection>();
  sel.SelectControl(1);
  // The fallback of -1 tells a missing key apart from a stored 0, which is a valid mode.
  EXPECT_EQ(h.engine->service<Store>()->getInt("Controll", -1), 1);
  h.run(0.5f);
  EXPECT_EQ(h.input->controllType, 0) << "the running scene keeps its mode";
  EXPECT_TRUE(h.object("Canvas/Arrows")->activeSelf());

  sel.SetFalse(h.object("Canvas/Gear"));
  EXPECT_FALSE(h.object("Canvas/Gear")->activeSelf());
  // A null object is accepted and ignored.
  sel.SetFalse(nullptr);

  // Starting the scene again is what makes the input read the stored mode.
  h.startScene();
  EXPECT_EQ(h.input->controllType, 1);
  EXPECT_FALSE(h.object("Canvas/Arrows")->activeSelf());
  EXPECT_TRUE(h.object("Canvas/WheelGroup")->activeSelf());
}

TEST(CarInput, ReverseAlarmStartsWithTheAcceleratorInReverseAndStopsOnRelease) {
  Hud h;
  h.loadHud(0);
  AudioSource* alarm = h.input->reverseAlarm.get();
  ASSERT_NE(alarm, nullptr);
  // The input and the car share one source, so either can be used to watch the alarm.
  ASSERT_EQ(alarm, h.car->reverseAlram.get());
  const double length = alarm->clip->length();
  ASSERT_GT(length, 0.2);

  // Drive gear: no alarm.
  h.input->Throttle();
  EXPECT_EQ(h.input->ThrottleInput, 1);
  EXPECT_FALSE(alarm->isPlaying());
  // Toggling reverse with the accelerator held changes nothing until it is pressed again.
  h.input->ToggleReverse();
  h.run(0.1f);
  EXPECT_EQ(h.input->ThrottleInput, 1);
  EXPECT_EQ(h.input->BrakeInput, 0);
  EXPECT_FALSE(alarm->isPlaying());
  h.input->ThrottleRalease();

  h.input->Throttle();
  // Reversing uses the brake input with a negative value and leaves the throttle at 0.
  EXPECT_EQ(h.input->BrakeInput, -1);
  EXPECT_EQ(h.input->ThrottleInput, 0);
  EXPECT_TRUE(h.input->isReverseTemp);
  EXPECT_TRUE(alarm->isPlaying());
  // Pressed again while it plays: not restarted, so it ends on time.
  h.run(static_cast<float>(length * 0.6));
  h.input->Throttle();
  // 0.6 + 0.5 = 1.1 clip lengths have passed since the alarm began. A restart at the second press
  // would leave about half of it still to play.
  h.run(static_cast<float>(length * 0.5) + 0.05f);
  EXPECT_FALSE(alarm->isPlaying());

  // Once the clip has run out, another press starts it again, even with no release in between.
  h.input->Throttle();
  EXPECT_TRUE(alarm->isPlaying());
  h.input->ThrottleRalease();
  EXPECT_FALSE(alarm->isPlaying());
  EXPECT_FALSE(h.input->isReverseTemp);
  EXPECT_EQ(h.input->BrakeInput, 0);
  h.input->ThrottleRalease();  // releasing again is harmless
  EXPECT_FALSE(alarm->isPlaying());
}

TEST(CarInput, VehicleWithoutAlarmReversesSilently) {
  Hud h;
  h.loadHud(0, "Car0");
  // This vehicle has no alarm, so the handlers must cope with an empty reference and still
  // reverse.
  ASSERT_EQ(h.input->reverseAlarm.get(), nullptr);
  h.input->ToggleReverse();
  h.input->Throttle();
  h.run(1.5f);
  EXPECT_LT(h.forwardSpeed(), -0.5f);
}

TEST(CarInput, GearButtonShowsTheGear) {
  Hud h;
  h.loadHud(0);
  UiImage* gear = h.object("Canvas/Gear")->getComponent<UiImage>();
  h.input->ToggleReverse();
  EXPECT_TRUE(h.input->ReverseGear);
  // The button swaps its picture with the gear, and going back to drive must bring the first one
  // back.
  EXPECT_EQ(gear->sprite.name, "textures/grid.png");
  h.input->ToggleReverse();
  EXPECT_FALSE(h.input->ReverseGear);
  EXPECT_EQ(gear->sprite.name, "");
}

TEST(CarInput, BrakeSwitchesTheBrakeLightsAndHoldsTheRearWheels) {
  Hud h;
  h.loadHud(0, "Car0");
  // Checked with an assert because the next two lines index the list.
  ASSERT_EQ(h.car->backLights.size(), 2u);
  Light* left = h.car->backLights[0].get();
  Light* right = h.car->backLights[1].get();
  EXPECT_EQ(left->intensity, 0);
  EXPECT_EQ(right->intensity, 0);

  h.input->Throttle();
  h.run(2.0f);
  h.input->ThrottleRalease();
  // The car must be moving for the stop below to say anything about the brake.
  ASSERT_GT(h.speedKph(), 10);
  h.input->Brake(true);
  EXPECT_EQ(h.input->HandBrakeInput, 1);
  // The lights change inside the handler itself: no frame has run since the brake was pressed.
  EXPECT_EQ(left->intensity, 1);
  EXPECT_EQ(right->intensity, 1);
  h.run(4.0f);
  EXPECT_LT(h.speedKph(), 0.5f);
  h.input->Brake(false);
  EXPECT_EQ(h.input->HandBrakeInput, 0);
  EXPECT_EQ(left->intensity, 0);
  EXPECT_EQ(right->intensity, 0);

  // The handbrake handler leaves the lights alone.
  h.input->HandBrake(true);
  // Both handlers set the same input, so the lights are the visible difference between them.
  EXPECT_EQ(h.input->HandBrakeInput, 1);
  EXPECT_EQ(left->intensity, 0);
}

TEST(CarInput, ToggleHelperShowsAndHidesTheGuideArrow) {
  Hud h;
  h.loadHud(0);
  SceneObject* guide = h.object("Guide");
  h.input->ToggleHelper();
  EXPECT_TRUE(guide->activeSelf());
  h.input->ToggleHelper();
  EXPECT_FALSE(guide->activeSelf());
}

// In the gameplay scene the scene controller hides the guide arrow in the same instant as the HUD
// looks it up; the HUD's toggle must still reach it.
TEST(CarInput, ToggleHelperReachesAnArrowAnotherComponentHidFirst) {
  Hud h;
  // Puts a scene controller ahead of the HUD in the object list, so the controller can hide the
  // arrow before the HUD uses it. The search text has to match the HUD's scene text exactly, or
  // insert throws for a position past the end.
  std::string hud = kHud;
  const std::string before = R"({"name": "HUD")";
  hud.insert(hud.find(before), R"({"name": "Game", "components": [{"type": "GameManager"}]},
    )");
  h.load(vehicle_test::driveScene("TestCar", "", hud));
  // Fetched by hand, because this scene is built here and not through loadHud.
  h.input = h.object("HUD")->getComponent<CarInput>();
  h.run(0.4f);
  SceneObject* guide = h.object("Guide");
  // Confirms that the arrow really is hidden, otherwise the toggle would be tested from the wrong
  // state.
  ASSERT_FALSE(guide->activeSelf());
  h.input->ToggleHelper();
  EXPECT_TRUE(guide->activeSelf());
}

// Keyboard: W or Up drives, A/D or the arrows steer, Space brakes (with the brake lights), R
// toggles reverse, all through the handlers of the on-screen controls.
TEST(CarInput, KeyboardDrivesThroughTheHandlers) {
  Hud h;
  h.loadHud(0, "Car0");
  Light* brakeLight = h.car->backLights[0].get();

  h.keys.setKey(Key::W, true);
  h.run(2.0f);
  EXPECT_EQ(h.input->ThrottleInput, 1);
  EXPECT_GT(h.forwardSpeed(), 3.0f);
  h.keys.setKey(Key::D, true);
  h.run(0.1f);
  EXPECT_EQ(h.input->SteerInput, 1);
  EXPECT_GT(h.wheel(0).steerAngle(), 0);
  h.keys.setKey(Key::D, false);
  // D is let go and Left pressed with no frame in between, so steering must flip straight from 1
  // to -1.
  h.keys.setKey(Key::Left, true);
  h.run(0.1f);
  EXPECT_EQ(h.input->SteerInput, -1);
  h.keys.setKey(Key::Left, false);
  h.run(0.1f);
  EXPECT_EQ(h.input->SteerInput, 0) << "let go: the steering is released";

  h.keys.setKey(Key::W, false);
  h.keys.setKey(Key::Space, true);
  // Releasing W and pressing Space take effect in the same run: the throttle drops to 0 as the
  // brake comes on.
  h.run(0.1f);
  EXPECT_EQ(h.input->ThrottleInput, 0);
  EXPECT_EQ(h.input->HandBrakeInput, 1);
  EXPECT_EQ(brakeLight->intensity, 1);
  h.run(4.0f);
  // Four seconds of braking bring the car almost to rest, so the reverse part below does not have
  // to fight forward speed.
  EXPECT_LT(h.speedKph(), 0.5f);
  h.keys.setKey(Key::Space, false);
  h.run(0.1f);
  EXPECT_EQ(h.input->HandBrakeInput, 0);
  EXPECT_EQ(brakeLight->intensity, 0);

  // R toggles once per press, however long it is held.
  h.keys.setKey(Key::R, true);
  h.run(0.3f);
  h.keys.setKey(Key::R, false);
  h.run(0.05f);
  EXPECT_TRUE(h.input->ReverseGear);
  // The drive key now reverses, because the gear decides what the accelerator does. It also shows
  // that Up works the same as W.
  h.keys.setKey(Key::Up, true);
  h.run(1.5f);
  EXPECT_EQ(h.input->BrakeInput, -1);
  EXPECT_LT(h.forwardSpeed(), -0.5f);
  h.keys.setKey(Key::Up, false);
  h.run(0.05f);
  EXPECT_EQ(h.input->BrakeInput, 0);
  // Letting go must clear the reverse state as well as the input, just as the on-screen pedal
  // does.
  EXPECT_FALSE(h.input->isReverseTemp);
}

TEST(CarInput, GamepadDrivesThroughTheHandlers) {
  Hud h;
  h.loadHud(0);
  GamepadState pad;
  pad.connected = true;
  // Changes the local copy only. The game sees new values once the whole state is handed over with
  // setGamepad.
  auto set = [&](GamepadAxis a, float v) { pad.axes[static_cast<size_t>(a)] = v; };
  set(GamepadAxis::RightTrigger, 1);
  set(GamepadAxis::LeftX, -0.8f);
  h.keys.setGamepad(0, pad);
  h.run(2.0f);
  EXPECT_EQ(h.input->ThrottleInput, 1);
  // The stick acts as a switch: past the dead band, -0.8 counts as full left.
  EXPECT_EQ(h.input->SteerInput, -1);
  EXPECT_LT(h.wheel(0).steerAngle(), 0);
  EXPECT_GT(h.forwardSpeed(), 3.0f);

  set(GamepadAxis::RightTrigger, 0);
  set(GamepadAxis::LeftX, 0.2f);  // inside the stick's dead band
  set(GamepadAxis::LeftTrigger, 1);
  h.keys.setGamepad(0, pad);
  h.run(0.1f);
  EXPECT_EQ(h.input->ThrottleInput, 0);
  EXPECT_EQ(h.input->SteerInput, 0);
  // The left trigger goes to the same input as Space and the on-screen brake.
  EXPECT_EQ(h.input->HandBrakeInput, 1);

  set(GamepadAxis::LeftTrigger, 0);
  // Held for the whole 0.2 s, yet reverse must end up on, so the button counts once per press.
  pad.buttons[static_cast<size_t>(GamepadButton::Y)] = true;
  h.keys.setGamepad(0, pad);
  h.run(0.2f);
  EXPECT_TRUE(h.input->ReverseGear);
  EXPECT_EQ(h.input->HandBrakeInput, 0);
}

// Held keys win while held; once let go, the on-screen controls work as before.
TEST(CarInput, DesktopControlsLeaveTheOnScreenControlsAlone) {
  Hud h;
  h.loadHud(0);
  // No key or pad is touched in this test. If the desktop controls wrote their idle state on each
  // frame, half a second of frames would reset these three inputs to 0.
  h.input->Throttle();
  h.input->Steer(false);
  h.input->Brake(true);
  h.run(0.5f);
  EXPECT_EQ(h.input->ThrottleInput, 1);
  EXPECT_EQ(h.input->SteerInput, 1);
  EXPECT_EQ(h.input->HandBrakeInput, 1);
}

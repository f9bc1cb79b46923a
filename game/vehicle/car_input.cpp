/*
 * Gathers touch buttons, on-screen wheel, tilt, keyboard and gamepad into four input values and
 * passes them to the vehicle's Move() once per frame. The button handlers write those values
 * directly, and desktopControls() calls the same handlers when a key or pad control changes.
 * StartSequence() picks the control mode, then finds the vehicle and sets started; until then
 * update() does nothing. Within a frame the wheel or tilt writes the steering first, so that held
 * keys can override it before Move() reads it.
 */
#include "game/vehicle/car_input.h"

#include <algorithm>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/level/level_links.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/steering_wheel.h"

using namespace bp;

namespace {
// Stick and trigger travel that counts as a press.
constexpr float kStickPress = 0.35f;
constexpr float kTriggerPress = 0.5f;

// Stream formatting drops trailing zeros: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string floatText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

void CarInput::describe(TypeBuilder& t) {
  t.field("SW", &CarInput::SW)
      .field("ReverseSprite_D", &CarInput::ReverseSprite_D)
      .field("ReverseSprite_R", &CarInput::ReverseSprite_R)
      .field("ReverseTarget", &CarInput::ReverseTarget)
      .field("arrowControlls", &CarInput::arrowControlls)
      .field("steeringWheelControll", &CarInput::steeringWheelControll)
      .field("accelSensibility", &CarInput::accelSensibility)
      .field("accelSmooth", &CarInput::accelSmooth)
      .field("CameraButton", &CarInput::CameraButton)
      .field("GuideButton", &CarInput::GuideButton)
      .field("PauseButton", &CarInput::PauseButton)
      .op("Throttle", &CarInput::Throttle)
      .op("ThrottleRalease", &CarInput::ThrottleRalease)
      .op("Brake", &CarInput::Brake)
      .op("HandBrake", &CarInput::HandBrake)
      .op("ToggleReverse", &CarInput::ToggleReverse)
      .op("ToggleHelper", &CarInput::ToggleHelper)
      .op("Steer", &CarInput::Steer)
      .op("SteerRelease", &CarInput::SteerRelease)
      .op("ResetAxes", &CarInput::ResetAxes);
}

void CarInput::awake() {
  std::string problem;
  keyMap_ = KeyMap::load(engine().service<Store>(), &problem);
  if (!problem.empty()) debugLog("KeyBindings: " + problem + "; using the default keys");
}

void CarInput::start() { startTask(StartSequence()); }

void CarInput::applyMode(int mode) {
  SceneObject* arrows = arrowControlls.get();
  SceneObject* wheel = steeringWheelControll.get();
  auto show = [](SceneObject* o, bool on) {
    if (o) o->setActive(on);
  };
  switch (mode) {
    case kArrows: show(arrows, true); show(wheel, false); break;
    case kWheel: show(arrows, false); show(wheel, true); break;
    case kTilt: show(arrows, false); show(wheel, false); break;
    default: return;  // unknown: leave the scene as it is, arrows
  }
  controllType = mode;
}

Task CarInput::StartSequence() {
  co_await WaitForSeconds{0.03f};
  // The scene controller may have hidden the arrow already in this same instant.
  helperArrow = findTaggedEvenHidden(engine(), "Helper");
  if (SceneObject* h = helperArrow.get()) h->setActive(false);
  // Set before the saved mode is applied, because applyMode() leaves controllType alone for a
  // value it does not know.
  controllType = kArrows;
  Store* store = engine().service<Store>();
  applyMode(keys::get(store, keys::Controll));
  // The alarm is copied from the controller further down, and CarController fills reverseAlram
  // only in its own start(), so that must have run by the end of this wait.
  co_await WaitForSeconds{0.3f};
  SceneObject* player = engine().findWithTag("Player");
  carController = player ? player->getComponent<CarController>() : nullptr;
  // Without a vehicle this stays false, and update() then ignores keys and tilt as well.
  started = carController != nullptr;
  if (CarController* car = carController.get()) reverseAlarm = car->reverseAlram;
  else debugLog("CarInput: no vehicle tagged Player with a CarController");
}

void CarInput::Throttle() {
  if (!ReverseGear) {
    ThrottleInput = 1;
    BrakeInput = 0;
    return;
  }
  // A negative brake input is what Move() takes as reverse, so in reverse gear the throttle drives
  // backwards through BrakeInput.
  BrakeInput = -1;
  isReverseTemp = true;
  if (AudioSource* a = reverseAlarm.get(); a && !a->isPlaying()) a->play();
}

void CarInput::ThrottleRalease() {
  // Both are cleared because the gear may have been toggled between press and release.
  ThrottleInput = 0;
  BrakeInput = 0;
  if (AudioSource* a = reverseAlarm.get(); a && a->isPlaying()) a->stop();
  isReverseTemp = false;
}

void CarInput::Brake(bool press) {
  // The brake pedal works through the handbrake input, which brakes the rear wheels; BrakeInput is
  // kept for reversing.
  HandBrakeInput = press ? 1.0f : 0.0f;
  CarController* car = carController.get();
  if (!car) return;
  for (size_t i = 0; i < 2 && i < car->backLights.size(); ++i)
    if (Light* l = car->backLights[i].get()) l->intensity = press ? 1.0f : 0.0f;
}

void CarInput::HandBrake(bool press) { HandBrakeInput = press ? 1.0f : 0.0f; }

void CarInput::ToggleReverse() {
  // The drive inputs stay as they are, so a throttle already held acts in the new direction only
  // when it is pressed again.
  ReverseGear = !ReverseGear;
  if (UiImage* img = ReverseTarget.get()) img->sprite = ReverseGear ? ReverseSprite_R : ReverseSprite_D;
  if (CarController* car = carController.get())
    for (const auto& light : car->reverseLights)
      if (Light* l = light.get()) l->intensity = ReverseGear ? 1.0f : 0.0f;
}

void CarInput::ToggleHelper() {
  if (SceneObject* h = helperArrow.get()) h->setActive(!h->activeSelf());
}

void CarInput::Steer(bool left) { SteerInput = left ? -1.0f : 1.0f; }

void CarInput::SteerRelease() { SteerInput = 0; }

void CarInput::ResetAxes() {
  // The present tilt becomes the neutral position. Clearing curAc as well centres the steering at
  // once instead of letting it ease back.
  if (Input* in = engine().service<Input>()) zeroAc = in->acceleration();
  curAc = Vec3(0);
}

void CarInput::desktopControls() {
  Input* in = engine().service<Input>();
  if (!in) return;
  const GamepadState& pad = in->gamepad(0);
  auto axis = [&](GamepadAxis a) { return pad.connected ? pad.axes[static_cast<size_t>(a)] : 0.0f; };
  auto button = [&](GamepadButton b) { return pad.connected && pad.buttons[static_cast<size_t>(b)]; };

  const KeyMap& k = keyMap_;
  const bool throttle = k.held(*in, KeyAction::Throttle) || axis(GamepadAxis::RightTrigger) > kTriggerPress;
  const bool brake = k.held(*in, KeyAction::Brake) || axis(GamepadAxis::LeftTrigger) > kTriggerPress;
  const bool left = k.held(*in, KeyAction::SteerLeft) || axis(GamepadAxis::LeftX) < -kStickPress;
  const bool right = k.held(*in, KeyAction::SteerRight) || axis(GamepadAxis::LeftX) > kStickPress;
  const bool reverse = k.held(*in, KeyAction::Reverse) || button(GamepadButton::Y);
  const bool handBrake = k.held(*in, KeyAction::Handbrake);
  const int steer = left == right ? 0 : (left ? -1 : 1);

  // Acting on changes alone keeps an idle keyboard from overwriting what the touch buttons have
  // set.
  if (throttle && !keyThrottle_) Throttle();
  if (!throttle && keyThrottle_) ThrottleRalease();
  // Has to run before the handbrake check: with both held, letting go of the brake writes 0 here,
  // and the next check sets 1 again.
  if (brake != keyBrake_) Brake(brake);
  // The handbrake key holds the same rear brake: letting go of one keeps the other's hold.
  if (handBrake != keyHandBrake_ || (handBrake && brake != keyBrake_)) HandBrake(handBrake || brake);
  if (reverse && !keyReverse_) ToggleReverse();
  // Held steering wins over the wheel and the tilt for as long as it is held.
  if (steer != 0) Steer(steer < 0);
  else if (keySteer_ != 0) SteerRelease();
  // Stored before the return for stopped time. Otherwise a reverse key held during a pause would
  // count as newly pressed in every frame and keep toggling the gear.
  keyThrottle_ = throttle;
  keyBrake_ = brake;
  keyReverse_ = reverse;
  keyHandBrake_ = handBrake;
  keySteer_ = steer;

  // A click does nothing while its button is hidden or switched off (a panel up), and the keys
  // click nothing while the game stands still: some scenes leave the HUD shown under the pause
  // panel, where a tap cannot reach it.
  if (time().timeScale() == 0) return;
  auto click = [&](KeyAction a, const Ref<Button>& b) {
    if (Button* button = b.get(); button && k.pressed(*in, a)) button->click();
  };
  click(KeyAction::Camera, CameraButton);
  click(KeyAction::Guide, GuideButton);
  click(KeyAction::Pause, PauseButton);
}

void CarInput::update() {
  if (!started) return;
  Input* in = engine().service<Input>();
  const Vec3 accel = in ? in->acceleration() : Vec3(0);
  // Moves a share of the remaining way per frame: 0.02 s with accelSmooth at 0.1 covers a fifth.
  // The clamp makes a long frame land on the target instead of overshooting.
  curAc = glm::mix(curAc, accel - zeroAc, clamp01(time().deltaTime() / accelSmooth));
  GetAxisH = std::clamp(curAc.x * accelSensibility, -1.0f, 1.0f);

  if (controllType == kWheel) {
    if (SteeringWheel* w = SW.get()) SteerInput = w->GetClampedValue();
  } else if (controllType == kTilt) {
    SteerInput = GetAxisH;
  }
  desktopControls();

  if (CarController* car = carController.get()) car->Move(SteerInput, ThrottleInput, BrakeInput, HandBrakeInput);

  if (in && in->key(Key::E))
    debugLog("SteerInput: " + floatText(SteerInput) + " ThrottleInput : " + floatText(ThrottleInput) +
             "BrakeInput: " + floatText(BrakeInput) + " HandBrakeInput : " + floatText(HandBrakeInput) +
             " isReverseTemp : " + (isReverseTemp ? "True" : "False"));
}

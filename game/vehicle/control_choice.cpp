/*
 * Holds a new level at time scale 0 behind an overlay until the player has picked a way to steer.
 * awake() either hides the overlay or hides the driving controls and marks a first focus, and
 * update() then keeps the clock stopped and reads the keys. Buttons and keys both end in Choose,
 * which stores the mode, hands it to the running CarInput, shows the controls and restarts the
 * clock. up_ guards update() and Choose, so neither acts before the choice is offered or after it
 * is made.
 */
#include "game/vehicle/control_choice.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/script_player.h"
#include "game/common/engine_links.h"
#include "game/level/show_me.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/controll_selection.h"

bool ControlChoice::offered(bp::Engine& engine) {
  const bp::Store* store = engine.service<bp::Store>();
  if (!store || keys::isYes(keys::get(*store, keys::ControlChosen))) return false;
  // The autopilot's drive and scripted input must find the level running from its first frame.
  if (ShowMe::drivePending()) return false;
  // A missing script player counts as no script, so the choice is still offered then.
  const bp::ScriptPlayer* script = engine.service<bp::ScriptPlayer>();
  return !script || script->empty();
}

void ControlChoice::awake() {
  if (!offered(engine())) {
    gameObject().setActive(false);
    return;
  }
  up_ = true;
  showObject(Controls, false);
  // Set as the level is created, so not even its first frame runs the clock.
  time().setTimeScale(0);
  // A stored value outside 0 to 2 falls back to the wheel, which keeps focus_ a valid mode for the
  // stepping in readKeys().
  const int stored = keys::get(engine().service<bp::Store>(), keys::Controll);
  focus(stored >= 0 && stored < kModes ? stored : kWheel);
  const bp::Platform* platform = engine().service<bp::Platform>();
  showObject(KeyHint, !platform || platform->hasKeyboard());
  debugLog("control choice shown");
}

void ControlChoice::update() {
  if (!up_) return;
  // The scene controller starts its level at time scale 1; the level waits for the choice.
  if (time().timeScale() != 0) time().setTimeScale(0);
  // Comes last because it may call Choose, which sets the time scale back to 1; the check above
  // would otherwise undo that.
  readKeys();
}

void ControlChoice::readKeys() {
  const bp::Input* in = engine().service<bp::Input>();
  if (!in) return;
  const bp::GamepadState& pad = in->gamepad(0);
  // The pad reports held buttons, so each is compared with its state in the last frame; a held
  // d-pad then moves the focus once, not every frame.
  auto button = [&](bp::GamepadButton b) { return pad.connected && pad.buttons[static_cast<size_t>(b)]; };
  const bool padLeft = button(bp::GamepadButton::DPadLeft), padRight = button(bp::GamepadButton::DPadRight);
  const bool padChoose = button(bp::GamepadButton::A);
  const bool left = in->keyDown(bp::Key::Left) || in->keyDown(bp::Key::A) || (padLeft && !padLeft_);
  const bool right = in->keyDown(bp::Key::Right) || in->keyDown(bp::Key::D) || (padRight && !padRight_);
  const bool choose = in->keyDown(bp::Key::Enter) || in->keyDown(bp::Key::Space) || (padChoose && !padChoose_);
  padLeft_ = padLeft;
  padRight_ = padRight;
  padChoose_ = padChoose;
  const bp::Key direct[kModes] = {bp::Key::Num1, bp::Key::Num2, bp::Key::Num3};
  for (int mode = 0; mode < kModes; ++mode)
    if (in->keyDown(direct[mode])) {
      Choose(mode);
      return;
    }
  // The focus wraps: left from 0 goes to 2, right from 2 goes to 0, and both together leave it.
  // Choosing comes afterwards, so Right and Enter in one frame take the newly focused mode.
  if (left && !right) focus(focus_ == 0 ? kModes - 1 : focus_ - 1);
  if (right && !left) focus(focus_ == kModes - 1 ? 0 : focus_ + 1);
  if (choose) Choose(focus_);
}

void ControlChoice::focus(int mode) {
  focus_ = mode;
  for (int m = 0; m < static_cast<int>(Marks.size()); ++m) showObject(Marks[static_cast<size_t>(m)], m == mode);
}

void ControlChoice::Choose(int mode) {
  if (!up_ || mode < 0 || mode >= kModes) return;
  // Cleared first, so a tap and a key in the same frame make one choice.
  up_ = false;
  ControllSelection* selection = Selection.get();
  if (selection) selection->SelectControl(mode);
  keys::set(engine().service<bp::Store>(), keys::ControlChosen, keys::Yes);
  // The stored mode would only be read by the next level; this one takes it now.
  if (CarInput* input = Input.get()) input->applyMode(mode);
  showObject(Controls, true);
  time().setTimeScale(1);
  debugLog("controls chosen: " + std::to_string(mode));
  if (selection) selection->SetFalse(&gameObject());
  else gameObject().setActive(false);
}

/*
 * Collects input events in pending members and turns them into one frame's readable state when
 * beginFrame runs. Held states carry over from frame to frame, while down and up edges are cleared
 * once copied. Touches go through a queue that is replayed in order, and events that must wait are
 * put back for the next frame. Gamepad state skips this step and is written straight to what
 * readers see.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace bp {

namespace {
constexpr std::string_view kNames[] = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "left", "right", "up", "down", "escape", "space", "enter", "shift", "tab", "backspace"};
// A name's index is its Key value, so both lists must keep the same order; this checks only the
// count.
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
}  // namespace

Key keyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t i = 1; i < std::size(kNames); ++i)
    if (kNames[i] == lower) return static_cast<Key>(i);
  return Key::None;
}

std::string_view keyName(Key k) {
  const size_t i = static_cast<size_t>(k);
  return i < std::size(kNames) ? kNames[i] : "none";
}

bool Input::anyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

Key Input::firstKeyDown() const {
  for (size_t i = 1; i < kKeys; ++i)
    if (down_[i]) return static_cast<Key>(i);
  return Key::None;
}

const Touch* Input::touchById(int fingerId) const {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return wheelFrame_;
  return 0.0f;
}

const GamepadState& Input::gamepad(int index) const {
  // An index outside the pads reads as a disconnected pad with nothing pressed.
  static const GamepadState none;
  if (index < 0 || index >= static_cast<int>(pads_.size())) return none;
  return pads_[index];
}

void Input::setKey(Key k, bool held) {
  const size_t i = idx(k);
  if (k == Key::None || i >= kKeys) return;
  // An edge is recorded only when the held state changes, so repeated presses add none. A press
  // and release between two frames sets both down and up, while held reads false.
  if (held && !pendingHeld_[i]) pendingDown_[i] = true;
  if (!held && pendingHeld_[i]) pendingUp_[i] = true;
  pendingHeld_[i] = held;
}

void Input::touchDown(int fingerId, Vec2 pos) { pendingTouches_.push_back({fingerId, pos, 0}); }
void Input::touchMove(int fingerId, Vec2 pos) { pendingTouches_.push_back({fingerId, pos, 1}); }
void Input::touchUp(int fingerId, Vec2 pos) { pendingTouches_.push_back({fingerId, pos, 2}); }

void Input::mouseMove(Vec2 pos) {
  pendingMouse_ = pos;
  // Hovering moves the pointer alone; a held button also moves its touch.
  if (pendingMouseHeld_) touchMove(kMouseFinger, pos);
}

void Input::mouseButtonEvent(bool down, Vec2 pos) {
  pendingMouse_ = pos;
  if (down && !pendingMouseHeld_) {
    pendingMouseDown_ = true;
    touchDown(kMouseFinger, pos);
  }
  if (!down && pendingMouseHeld_) {
    pendingMouseUp_ = true;
    touchUp(kMouseFinger, pos);
  }
  pendingMouseHeld_ = down;
}

void Input::setGamepad(int index, const GamepadState& s) {
  if (index >= 0 && index < static_cast<int>(pads_.size())) pads_[index] = s;
}

void Input::beginFrame() {
  held_ = pendingHeld_;
  down_ = pendingDown_;
  up_ = pendingUp_;
  pendingDown_.fill(false);
  pendingUp_.fill(false);

  // Taken before mouse_ is overwritten: from x 100 to 130 the delta is 30, which axis() reports as
  // about 3.
  mouseDelta_ = pendingMouse_ - mouse_;
  mouse_ = pendingMouse_;
  mouseHeld_ = pendingMouseHeld_;
  mouseDown_ = pendingMouseDown_;
  mouseUp_ = pendingMouseUp_;
  pendingMouseDown_ = pendingMouseUp_ = false;
  wheelFrame_ = wheel_;
  wheel_ = 0;

  // Touches that ended last frame are gone; the rest are stationary until an event says more.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  std::vector<PendingTouch> later;
  std::vector<int> deferred;  // fingers whose remaining events wait for the next frame
  for (const auto& e : pendingTouches_) {
    // Once one event of a finger is put off, its later ones follow, which keeps them in order.
    if (std::find(deferred.begin(), deferred.end(), e.fingerId) != deferred.end()) {
      later.push_back(e);
      continue;
    }
    // Searched again for each event, since adding a touch may move the others in memory.
    Touch* t = nullptr;
    for (auto& x : touches_)
      if (x.fingerId == e.fingerId) t = &x;
    if (e.kind == 0) {
      if (!t) {
        touches_.push_back(Touch{e.fingerId, e.pos, {0, 0}, TouchPhase::Began});
      } else if (t->phase == TouchPhase::Ended) {
        // Up and down again in one frame: the new touch begins next frame.
        deferred.push_back(e.fingerId);
        later.push_back(e);
      } else {
        // A second down for a finger already touching only moves it; its phase stays.
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
      }
    } else if (t) {
      if (e.kind == 2 && t->phase == TouchPhase::Began) {
        // Down and up in one frame: show Began now, Ended next frame.
        deferred.push_back(e.fingerId);
        later.push_back(e);
        continue;
      }
      // Moves add up within a frame: x 10 to 14 to 20 gives a delta of 10. Events for a finger
      // with no touch are dropped.
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      if (e.kind == 2)
        t->phase = TouchPhase::Ended;
      else if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
    }
  }
  // Events put off lead the next frame's queue, ahead of those fed after this call.
  pendingTouches_ = std::move(later);
}


}  // namespace bp

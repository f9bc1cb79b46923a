#pragma once
// The input state of one frame: touches (the mouse is one touch on desktops), keys, the
// accelerometer, named axes, the back key and gamepads. A backend (SDL, or a script in headless
// runs) feeds events; the frame reads a stable state.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"

namespace bp {

// The numbers are saved (the player's key bindings): add new keys just before Count, never
// in between.
enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down, Escape, Space, Enter, LeftShift, Tab, Backspace,
  Count
};
// "a".."z", "0".."9", "left", "right", "up", "down", "escape", "space", "enter", "shift", "tab",
// "backspace" (case-insensitive); Key::None if unknown.
Key keyFromName(std::string_view name);
std::string_view keyName(Key k);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels from the bottom-left corner
  Vec2 deltaPosition{0, 0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton : uint8_t { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct GamepadState {
  bool connected = false;
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};  // sticks -1..1 (up +), triggers 0..1
};

class Input : public Subsystem {
 public:
  // --- what the game reads ---
  bool key(Key k) const { return held_[idx(k)]; }
  bool keyDown(Key k) const { return down_[idx(k)]; }  // went down this frame
  bool keyUp(Key k) const { return up_[idx(k)]; }      // went up this frame
  bool anyKeyDown() const;
  // The first key (in Key order) that went down this frame; Key::None if none did.
  Key firstKeyDown() const;

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touchById(int fingerId) const;

  // Mouse as a pointer: position in pixels from the bottom-left corner; button 0 held.
  Vec2 mousePosition() const { return mouse_; }
  bool mouseButton() const { return mouseHeld_; }
  bool mouseButtonDown() const { return mouseDown_; }
  bool mouseButtonUp() const { return mouseUp_; }

  // Gravity in g along the device's axes; zero on a desktop unless a script sets it.
  Vec3 acceleration() const { return accel_; }
  // "Mouse X", "Mouse Y" (movement this frame, in pixels scaled by 0.1), "Mouse ScrollWheel".
  float axis(std::string_view name) const;
  // The device's back key (Escape on a desktop) went down this frame.
  bool backPressed() const { return keyDown(Key::Escape); }

  const GamepadState& gamepad(int index = 0) const;
  // The device has a touch screen (a phone or tablet), so fingers rather than a mouse drive the
  // pointer. The platform layer says so at start; false on a desktop.
  bool touchScreen() const { return touchScreen_; }
  void setTouchScreen(bool on) { touchScreen_ = on; }

  // --- what backends and scripts feed (between frames) ---
  void setKey(Key k, bool held);
  void touchDown(int fingerId, Vec2 pos);
  void touchMove(int fingerId, Vec2 pos);
  void touchUp(int fingerId, Vec2 pos);
  void mouseMove(Vec2 pos);
  // The left button; while it is held the mouse is also touch kMouseFinger.
  void mouseButtonEvent(bool down, Vec2 pos);
  void mouseWheel(float delta) { wheel_ += delta; }
  void setAcceleration(Vec3 g) { accel_ = g; }
  void setGamepad(int index, const GamepadState& s);

  // Frame step 1: turns the events fed since the last frame into this frame's state. A touch
  // that begins and ends between two frames still shows Began for one frame and Ended the next:
  // events of a finger after its first phase change of the frame wait for the next frame.
  void pollEvents(Engine&) override { beginFrame(); }
  void beginFrame();

  static constexpr int kMouseFinger = 0;

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{}, pendingHeld_{}, pendingDown_{}, pendingUp_{};

  struct PendingTouch {
    int fingerId;
    Vec2 pos;
    int kind;  // 0 down, 1 move, 2 up
  };
  std::vector<PendingTouch> pendingTouches_;
  std::vector<Touch> touches_;

  Vec2 mouse_{0, 0}, pendingMouse_{0, 0}, mouseDelta_{0, 0};
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  bool pendingMouseHeld_ = false, pendingMouseDown_ = false, pendingMouseUp_ = false;
  float wheel_ = 0, wheelFrame_ = 0;
  Vec3 accel_{0, 0, 0};
  bool touchScreen_ = false;
  std::array<GamepadState, 4> pads_{};
};

}  // namespace bp

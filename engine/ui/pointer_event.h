#pragma once
// What a pointer hook (Component::onPointerDown ... onEndDrag) is told: which pointer, where it is
// and where it went down, in pixels from the bottom-left corner of the screen.

#include "engine/core/math.h"

namespace bp {

class SceneObject;

struct PointerEvent {
  int pointerId = 0;            // the finger id (the mouse is finger 0)
  Vec2 position{0, 0};          // now
  Vec2 delta{0, 0};             // since the last frame
  Vec2 pressPosition{0, 0};     // where it went down
  SceneObject* pressed = nullptr;  // the element that took the press (may be null)
  SceneObject* hit = nullptr;      // the topmost element under the pointer now (may be null)
  bool dragging = false;
};

}  // namespace bp

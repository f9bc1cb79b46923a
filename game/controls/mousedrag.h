#pragma once
// Drags a control of the layout editor with the pointer. A step that would put any corner off
// the screen is refused whole; the pointer reference still moves on, so the control waits behind
// the finger until the finger comes back.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace bp {
class RectTransform;
}

class mousedrag : public bp::Component {
  BP_COMPONENT(mousedrag)
 public:
  void onBeginDrag(const bp::PointerEvent& e) override;
  void onDrag(const bp::PointerEvent& e) override;
  void onEndDrag(const bp::PointerEvent& e) override;
  // Leaving the screen in the middle of a drag ends the drag, so the next visit records nothing.
  void onDisable() override;

  // True when the rectangle lies wholly on the screen (left and bottom edges count as on it,
  // right and top edges as off).
  bool IsRectTransformInsideSreen(const bp::RectTransform* r) const;

  static void describe(bp::TypeBuilder&) {}

 private:
  bp::Vec2 lastMousePosition{0, 0};
  bool dragging_ = false;
};

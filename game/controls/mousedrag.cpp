/*
 * Moves a control by the pointer's change in position between drag events, and raises the shared
 * flag buttonset::move from the start of a drag until it ends or the object is disabled.
 */
#include "game/controls/mousedrag.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/buttonset.h"
#include "game/controls/control_layout.h"

void mousedrag::onBeginDrag(const bp::PointerEvent& e) {
  debugLog("Begin Drag");
  buttonset::move = true;
  dragging_ = true;
  lastMousePosition = e.position;
}

void mousedrag::onDrag(const bp::PointerEvent& e) {
  const bp::Vec2 d = e.position - lastMousePosition;
  const bp::Vec3 p = transform().position();
  transform().setPosition(p + bp::Vec3(d.x, d.y, 0));
  // The check reads the moved transform, so the step is made first and undone if refused. Without
  // a RectTransform every step is undone.
  if (!IsRectTransformInsideSreen(gameObject().getComponent<bp::RectTransform>())) transform().setPosition(p);
  lastMousePosition = e.position;
}

void mousedrag::onEndDrag(const bp::PointerEvent&) {
  debugLog("End Drag");
  buttonset::move = false;
  dragging_ = false;
}

void mousedrag::onDisable() {
  // The flag is shared, so only the object being dragged may clear it.
  if (!dragging_) return;
  dragging_ = false;
  buttonset::move = false;
}

bool mousedrag::IsRectTransformInsideSreen(const bp::RectTransform* r) const {
  return r && layout::insideScreen(*r, engine().screen());
}

/*
 * Keeps a number inside a range and mirrors it in two optional child rectangles. Presses and drags
 * become a fraction along the slider's rectangle, which setNormalizedValue maps into the range and
 * setValue clamps, stores, draws and announces. Loading and setValueWithoutNotify take the same
 * clamp and redraw but tell nobody.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace bp {

float Slider::clampValue(float v) const {
  // NaN would pass through std::clamp unchanged, so a value that isn't finite falls back to min_
  // first.
  if (!std::isfinite(v)) v = min_;
  // std::clamp needs its bounds in order, and min_ may be above max_.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
  min_ = v;
  // The old value goes through setValue again, so listeners hear of it if the new bound moves it.
  setValue(value_);
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
  updateVisuals();
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  const float old = value_;
  setValueWithoutNotify(v);
  // Compared after clamping, so dragging on past an end stays silent.
  if (value_ == old) return;
  OpArg a;
  a.kind = ArgKind::Float;
  a.f = value_;
  invokeAll(onValueChanged, &a);
  // Iterates over a copy, because a listener may add another and reallocate the vector.
  auto listeners = listeners_;
  for (auto& l : listeners) l(value_);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }

void Slider::awake() {
  Selectable::awake();
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (accepts()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (accepts()) setFromPointer(e.position);
}

void Slider::setFromPointer(Vec2 p) {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  const auto c = rt->worldCorners();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const Vec2 from(c[0]), to(horizontal ? c[3] : c[1]);
  const Vec2 axis = to - from;
  const float len2 = glm::dot(axis, axis);
  if (len2 <= 0) return;
  // Projects the pointer onto the edge, which also works for a turned rectangle. From (100,0) to
  // (300,0), a pointer at (150,20) gives 10000 / 40000 = 0.25, or 0.75 when reversed.
  float t = clamp01(glm::dot(p - from, axis) / len2);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    Vec2 mn = f->anchorMin(), mx = f->anchorMax();
    // Only the anchors along the slide axis change. At t = 0.25 the fill spans 0 to 0.25, or 0.75
    // to 1 when reversed.
    mn[axis] = reversed ? 1 - t : 0;
    mx[axis] = reversed ? 1 : t;
    f->setAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 mn = h->anchorMin(), mx = h->anchorMax();
    mn[axis] = mx[axis] = reversed ? 1 - t : t;
    h->setAnchors(mn, mx);
  }
}

void Slider::describe(TypeBuilder& t) {
  Selectable::describe(t);
  t.field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace bp

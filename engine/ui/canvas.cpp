/*
 * Fits a root UI object to the screen: a resolution or match setter stores its value and, once the
 * object is awake, apply() turns screen and reference size into a scale and a rectangle. apply()
 * then records the UiSystem generation and the transform's change stamp, which needsApply()
 * compares to tell whether the work must be redone. Changes of order, enabled state or parent are
 * reported to UiSystem instead.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace bp {

// Blends in log space, so opposite ratios cancel: a 1920x1080 screen with reference 960x2160 gives
// ratios 2 and 0.5, logs 1 and -1, and a match of 0.5 yields 2^0 = 1. An empty screen or reference
// gives 1, which keeps the division in size() valid.
float Canvas::scaleFactor() const {
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
  const Screen& s = engine().screen();
  if (s.width <= 0 || s.height <= 0) return 1.0f;
  const float m = clamp01(matchWidthOrHeight_);
  const float lw = std::log2(static_cast<float>(s.width) / referenceResolution_.x);
  const float lh = std::log2(static_cast<float>(s.height) / referenceResolution_.y);
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
  const Screen& s = engine().screen();
  return Vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / scaleFactor();
}

void Canvas::setSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  UiSystem::noteListsChanged(*this);
}

void Canvas::setReferenceResolution(Vec2 r) {
  if (r == referenceResolution_) return;
  referenceResolution_ = r;
  changed();
}

void Canvas::setMatchWidthOrHeight(float m) {
  if (m == matchWidthOrHeight_) return;
  matchWidthOrHeight_ = m;
  changed();
}

void Canvas::changed() {
  // A new size and scale now, so that nothing reads the old ones until the next layout.
  if (awoken()) apply();
}

void Canvas::onEnable() { UiSystem::noteListsChanged(*this); }
void Canvas::onDisable() { UiSystem::noteListsChanged(*this); }
void Canvas::onTransformParentChanged() { UiSystem::noteListsChanged(*this); }

bool Canvas::needsApply(std::uint64_t generation) const {
  return generation != appliedGeneration_ || transform().changeStamp() != appliedStamp_;
}

void Canvas::apply() {
  Transform& t = transform();
  if (t.parent()) return;
  const float f = scaleFactor();
  const Vec2 s = size();
  if (t.localPosition() != Vec3(0, 0, 0)) t.setLocalPosition({0, 0, 0});
  if (t.localScale() != Vec3(f, f, 1)) t.setLocalScale({f, f, 1});
  if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
  if (auto* rt = gameObject().getComponent<RectTransform>()) {
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta(s);
    rt->setAnchoredPosition({0, 0});
  } else if (s != appliedSize_) {
    // Without a rectangle of its own the canvas size is its children's parent size.
    for (Transform* c : t.children())
      if (auto* crt = c->gameObject().getComponent<RectTransform>()) crt->layoutChanged(true);
  }
  // Starts at {-1, -1}, which no screen size equals, so the first apply() without a rectangle lays
  // the children out.
  appliedSize_ = s;
  const UiSystem* ui = engine().service<UiSystem>();
  appliedGeneration_ = ui ? ui->generation() : 0;
  // Read last, after the writes above, so that needsApply() does not take them for an outside
  // move.
  appliedStamp_ = t.changeStamp();
}

void Canvas::describe(TypeBuilder& t) {
  t.field("sortingOrder", &Canvas::sortingOrder_)
      .field("referenceResolution", &Canvas::referenceResolution_)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

}  // namespace bp

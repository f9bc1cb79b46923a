#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace bp {

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const Screen& s = engine().screen();
  if (s.width <= 0 || s.height <= 0) return 1.0f;
  const float m = clamp01(matchWidthOrHeight);
  const float lw = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
  const Screen& s = engine().screen();
  return Vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / scaleFactor();
}

void Canvas::apply() {
  Transform& t = transform();
  if (t.parent()) return;
  const float f = scaleFactor();
  if (t.localPosition() != Vec3(0, 0, 0)) t.setLocalPosition({0, 0, 0});
  if (t.localScale() != Vec3(f, f, 1)) t.setLocalScale({f, f, 1});
  if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
  if (auto* rt = gameObject().getComponent<RectTransform>()) {
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta(size());
    rt->setAnchoredPosition({0, 0});
  }
}

void Canvas::describe(TypeBuilder& t) {
  t.field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace bp

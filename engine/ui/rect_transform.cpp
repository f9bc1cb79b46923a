#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace bp {

namespace {
struct ParentFrame {
  Vec2 size{0, 0};
  Vec2 rectMin{0, 0};
};

ParentFrame parentFrame(const RectTransform& r) {
  const Transform* p = r.transform().parent();
  if (!p) {
    const Screen& s = r.engine().screen();
    return {Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), {0, 0}};
  }
  // One size() per level: rectMin() would ask for it again and double the work at every level.
  if (auto* prt = p->gameObject().getComponent<RectTransform>()) {
    const Vec2 size = prt->size();
    return {size, -prt->pivot() * size};
  }
  if (auto* c = p->gameObject().getComponent<Canvas>(); c && !p->parent()) return {c->size(), {0, 0}};
  return {};
}

// Point-in-triangle-fan for a convex quad, edges inclusive; works for either winding.
bool insideQuad(const std::array<Vec3, 4>& q, Vec2 p) {
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a(q[i]), b(q[(i + 1) % 4]);
    const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c > 0) pos = true;
    if (c < 0) neg = true;
  }
  return !(pos && neg);
}
}  // namespace

Vec2 RectTransform::parentSize() const { return parentFrame(*this).size; }

Vec2 RectTransform::size() const {
  const UiSystem* ui = engine().service<UiSystem>();
  if (!ui) return (anchorMax_ - anchorMin_) * parentSize() + sizeDelta_;
  const std::uint64_t generation = ui->generation();
  if (sizeGeneration_ != generation) {
    // The parent's size first: a cached size is only ever newer than its parent's.
    size_ = (anchorMax_ - anchorMin_) * parentSize() + sizeDelta_;
    sizeGeneration_ = generation;
    ui->countSize();
  }
  return size_;
}

void RectTransform::dropCachedSize(bool always) {
  // Below an element without a cached size none is cached either, so the walk stops there.
  if (sizeGeneration_ == 0 && !always) return;
  sizeGeneration_ = 0;
  for (Transform* c : transform().children())
    if (auto* rt = c->gameObject().getComponent<RectTransform>()) rt->dropCachedSize(false);
}

void RectTransform::layoutChanged(bool always) {
  dropCachedSize(always);
  if (UiSystem* ui = engine().service<UiSystem>()) ui->relayout(gameObject());
}

namespace {
Vec2 referenceIn(Vec2 parentSize, Vec2 parentRectMin, Vec2 aMin, Vec2 aMax, Vec2 piv) {
  return parentRectMin + parentSize * (aMin + (aMax - aMin) * piv);
}
}  // namespace

Vec2 RectTransform::reference(Vec2 aMin, Vec2 aMax, Vec2 piv) const {
  const ParentFrame f = parentFrame(*this);
  return referenceIn(f.size, f.rectMin, aMin, aMax, piv);
}

Vec2 RectTransform::reference() const { return reference(anchorMin_, anchorMax_, pivot_); }

Vec2 RectTransform::anchoredPosition() const {
  return Vec2(transform().localPosition()) - reference();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec2 ref = reference();
  const Vec3 lp = transform().localPosition();
  const Vec3 want(ref + p, lp.z);
  if (want != lp) transform().setLocalPosition(want);
  lastReference_ = ref;
  placed_ = true;
}

void RectTransform::setAnchorMin(Vec2 v) { setAnchors(v, anchorMax_); }
void RectTransform::setAnchorMax(Vec2 v) { setAnchors(anchorMin_, v); }

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  const Vec2 ap = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  layoutChanged();
  setAnchoredPosition(ap);
}

void RectTransform::setPivot(Vec2 v) {
  if (v == pivot_) return;
  const Vec2 ap = anchoredPosition();
  pivot_ = v;
  layoutChanged();
  setAnchoredPosition(ap);
}

void RectTransform::setSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  layoutChanged();
}

void RectTransform::setSize(Vec2 s) { setSizeDelta(s - (anchorMax_ - anchorMin_) * parentSize()); }

Vec3 RectTransform::worldPointOf(Vec2 fraction) const {
  const Vec2 local = rectMin() + size() * fraction;
  return transform().transformPoint(Vec3(local, 0));
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Mat4& m = transform().localToWorldMatrix();
  const Vec2 mn = rectMin(), mx = rectMax();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  return {at(mn.x, mn.y), at(mn.x, mx.y), at(mx.x, mx.y), at(mx.x, mn.y)};
}

bool RectTransform::contains(Vec2 p) const { return insideQuad(worldCorners(), p); }

void RectTransform::syncLayout() {
  const Vec2 ref = reference();
  if (!placed_) {
    lastReference_ = ref;
    placed_ = true;
    return;
  }
  if (ref == lastReference_) return;
  const Vec3 lp = transform().localPosition();
  transform().setLocalPosition(Vec3(Vec2(lp) + ref - lastReference_, lp.z));
  lastReference_ = ref;
}

void RectTransform::awake() {
  // The fields come from the scene file; children laid out before it had them follow now.
  layoutChanged(true);
  setAnchoredPosition(anchoredPosition_);
}

void RectTransform::onEnable() {
  // Shown again: it did not follow while hidden.
  if (UiSystem* ui = engine().service<UiSystem>()) {
    ui->relayout(gameObject());
    ui->listsChanged();
  }
}

void RectTransform::onDisable() { UiSystem::noteListsChanged(*this); }

void RectTransform::onDestroy() {
  // The children are now laid out in a zero-sized point.
  for (Transform* c : transform().children())
    if (auto* rt = c->gameObject().getComponent<RectTransform>()) rt->layoutChanged(true);
  UiSystem::noteListsChanged(*this);
}

void RectTransform::onTransformParentChanged() {
  dropCachedSize(true);
  // Before its first awake it has no place to keep yet; awake takes it.
  if (!awoken()) return;
  layoutChanged(true);
  UiSystem::noteListsChanged(*this);
}

void RectTransform::describe(TypeBuilder& t) {
  t.field("anchorMin", &RectTransform::anchorMin_)
      .field("anchorMax", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_)
      .field("sizeDelta", &RectTransform::sizeDelta_)
      .field("anchoredPosition", &RectTransform::anchoredPosition_);
}

}  // namespace bp

/*
 * Translates between stored layout numbers and the controls on the screen. LayoutStore turns a
 * control index into keys and pairs each custom value with a flag that tells whether it was saved,
 * while the free functions apply such values to a control's transform and image. The two halves
 * never call each other: a caller reads from the store and hands the result on. Size has to be
 * applied before position, because the fit to the screen depends on the corners.
 */
#include "game/controls/control_layout.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/state/saved_keys.h"

namespace layout {

namespace {

// Whatever is not Scale is taken as Alpha, so a third Property would need its own case here and in
// flagKey().
keys::DynFloatKey valueKey(Property p, int k) { return p == Property::Scale ? keys::scale(k) : keys::alpha(k); }
keys::DynFloatKey flagKey(Property p, int k) { return p == Property::Scale ? keys::scaleFlag(k) : keys::alphaFlag(k); }

}  // namespace

float LayoutStore::choice() const { return keys::get(store_, keys::Choice); }
void LayoutStore::setChoice(float value) { keys::set(store_, keys::Choice, value); }

bool LayoutStore::positionSaved(int k) const { return keys::layoutFlagSet(store_, keys::buttonFlag(k)); }
bp::Vec3 LayoutStore::position(int k) const {
  return {keys::get(store_, keys::buttonX(k)), keys::get(store_, keys::buttonY(k)), keys::get(store_, keys::buttonZ(k))};
}
void LayoutStore::savePosition(int k, const bp::Vec3& p) {
  keys::set(store_, keys::buttonX(k), p.x);
  keys::set(store_, keys::buttonY(k), p.y);
  keys::set(store_, keys::buttonZ(k), p.z);
  // positionSaved() looks at nothing but this flag, so it goes in after the coordinates it vouches
  // for.
  keys::set(store_, keys::buttonFlag(k), keys::LayoutFlagOn);
}

bool LayoutStore::saved(Property p, int k) const { return keys::layoutFlagSet(store_, flagKey(p, k)); }
float LayoutStore::value(Property p, int k, float fallback) const {
  keys::DynFloatKey key = valueKey(p, k);
  // The key is a local copy, so the caller's fallback counts for this read only.
  key.absent = fallback;
  return keys::get(store_, key);
}
void LayoutStore::save(Property p, int k, float v) {
  keys::set(store_, valueKey(p, k), v);
  keys::set(store_, flagKey(p, k), keys::LayoutFlagOn);
}

float LayoutStore::resetFlag() const { return keys::get(store_, keys::Reset); }
// Reads the same key as resetFlag(), but through the shared flag test instead of as a raw number.
bool LayoutStore::captured() const { return keys::layoutFlagSet(store_, keys::Reset); }
void LayoutStore::markCaptured() { keys::set(store_, keys::Reset, keys::LayoutFlagOn); }
bp::Vec3 LayoutStore::factoryPosition(int k) const {
  return {keys::get(store_, keys::buttonRX(k)), keys::get(store_, keys::buttonRY(k)), keys::get(store_, keys::buttonRZ(k))};
}
void LayoutStore::saveFactoryPosition(int k, const bp::Vec3& p) {
  keys::set(store_, keys::buttonRX(k), p.x);
  keys::set(store_, keys::buttonRY(k), p.y);
  keys::set(store_, keys::buttonRZ(k), p.z);
}

// A bad index and an empty reference both give nullptr, which the functions below ignore, so
// callers pass the result straight on.
bp::SceneObject* controlAt(const std::vector<bp::Ref<bp::SceneObject>>& list, int k) {
  return k >= 0 && static_cast<size_t>(k) < list.size() ? list[static_cast<size_t>(k)].get() : nullptr;
}

void setScale(bp::SceneObject* control, float v) {
  if (control) control->transform().setLocalScale({v, v, kFactoryScale});
}

void setAlpha(bp::SceneObject* control, float a) {
  if (!control) return;
  if (auto* image = control->getComponent<bp::UiImage>()) image->setColor(bp::Color(1, 1, 1, a));
}

void applyFactory(bp::SceneObject* control, const bp::Vec3& position, const bp::Screen& screen) {
  if (!control) return;
  control->transform().setLocalScale({kFactoryScale, kFactoryScale, kFactoryScale});
  setAlpha(control, 1.0f);
  placeOnScreen(control, position, screen);
}

bool insideScreen(const std::array<bp::Vec3, 4>& corners, const bp::Screen& screen) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  return std::all_of(corners.begin(), corners.end(),
                     [&](const bp::Vec3& c) { return c.x >= 0 && c.x < w && c.y >= 0 && c.y < h; });
}

bool insideScreen(const bp::RectTransform& rect, const bp::Screen& screen) {
  return insideScreen(rect.worldCorners(), screen);
}

bp::Vec3 moveOntoScreen(const std::array<bp::Vec3, 4>& corners, const bp::Screen& screen) {
  constexpr float kInset = 0.5f;
  // The bounding box of the corners, so a turned rectangle is judged by its outermost points.
  bp::Vec2 lo(corners[0]), hi(corners[0]);
  for (const bp::Vec3& c : corners) {
    lo = glm::min(lo, bp::Vec2(c));
    hi = glm::max(hi, bp::Vec2(c));
  }
  const bp::Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  bp::Vec3 move(0, 0, 0);
  for (int axis = 0; axis < 2; ++axis) {
    // On a screen 800 wide, a box from -30 to 40 moves by 30, and one from 760 to 820 by -20.5,
    // ending at 799.5. A box from 50 to 900 cannot fit: -100.5 would push its left edge off, so
    // the larger value, -50, wins and that edge lands on 0.
    if (lo[axis] < 0)
      move[axis] = -lo[axis];
    else if (hi[axis] >= size[axis])
      move[axis] = std::max(size[axis] - kInset - hi[axis], -lo[axis]);
  }
  return move;
}

void placeOnScreen(bp::SceneObject* control, const bp::Vec3& position, const bp::Screen& screen) {
  if (!control) return;
  control->transform().setPosition(position);
  // The corners are read after the position is set, so they describe the control where it was just
  // put. A control without a rect transform keeps the given position unadjusted.
  if (const auto* rect = control->getComponent<bp::RectTransform>()) {
    const bp::Vec3 move = moveOntoScreen(rect->worldCorners(), screen);
    if (move != bp::Vec3(0, 0, 0)) control->transform().setPosition(position + move);
  }
}

}  // namespace layout

#include "game/controls/control_layout.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/controls/layout_keys.h"

namespace layout {

namespace {

bool isSet(const bp::Store* s, const std::string& flag) { return s && s->getFloat(flag, 0.0f) == 1.0f; }
float read(const bp::Store* s, const std::string& key, float fallback = 0.0f) {
  return s ? s->getFloat(key, fallback) : fallback;
}
void write(bp::Store* s, const std::string& key, float v) {
  if (s) s->setFloat(key, v);
}

const char* prefixOf(Property p) { return p == Property::Scale ? layout_keys::kScale : layout_keys::kAlpha; }

}  // namespace

float LayoutStore::choice() const { return read(store_, layout_keys::kChoice); }
void LayoutStore::setChoice(float value) { write(store_, layout_keys::kChoice, value); }

bool LayoutStore::positionSaved(int k) const { return isSet(store_, layout_keys::flag(layout_keys::kX, k)); }
bp::Vec3 LayoutStore::position(int k) const {
  return {read(store_, layout_keys::value(layout_keys::kX, k)), read(store_, layout_keys::value(layout_keys::kY, k)),
          read(store_, layout_keys::value(layout_keys::kZ, k))};
}
void LayoutStore::savePosition(int k, const bp::Vec3& p) {
  write(store_, layout_keys::value(layout_keys::kX, k), p.x);
  write(store_, layout_keys::value(layout_keys::kY, k), p.y);
  write(store_, layout_keys::value(layout_keys::kZ, k), p.z);
  write(store_, layout_keys::flag(layout_keys::kX, k), 1.0f);
}

bool LayoutStore::saved(Property p, int k) const { return isSet(store_, layout_keys::flag(prefixOf(p), k)); }
float LayoutStore::value(Property p, int k, float fallback) const {
  return read(store_, layout_keys::value(prefixOf(p), k), fallback);
}
void LayoutStore::save(Property p, int k, float v) {
  write(store_, layout_keys::value(prefixOf(p), k), v);
  write(store_, layout_keys::flag(prefixOf(p), k), 1.0f);
}

float LayoutStore::resetFlag() const { return read(store_, layout_keys::kReset); }
bool LayoutStore::captured() const { return resetFlag() == 1.0f; }
void LayoutStore::markCaptured() { write(store_, layout_keys::kReset, 1.0f); }
bp::Vec3 LayoutStore::factoryPosition(int k) const {
  return {read(store_, layout_keys::value(layout_keys::kRX, k)), read(store_, layout_keys::value(layout_keys::kRY, k)),
          read(store_, layout_keys::value(layout_keys::kRZ, k))};
}
void LayoutStore::saveFactoryPosition(int k, const bp::Vec3& p) {
  write(store_, layout_keys::value(layout_keys::kRX, k), p.x);
  write(store_, layout_keys::value(layout_keys::kRY, k), p.y);
  write(store_, layout_keys::value(layout_keys::kRZ, k), p.z);
}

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
  bp::Vec2 lo(corners[0]), hi(corners[0]);
  for (const bp::Vec3& c : corners) {
    lo = glm::min(lo, bp::Vec2(c));
    hi = glm::max(hi, bp::Vec2(c));
  }
  const bp::Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  bp::Vec3 move(0, 0, 0);
  for (int axis = 0; axis < 2; ++axis) {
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
  if (const auto* rect = control->getComponent<bp::RectTransform>()) {
    const bp::Vec3 move = moveOntoScreen(rect->worldCorners(), screen);
    if (move != bp::Vec3(0, 0, 0)) control->transform().setPosition(position + move);
  }
}

}  // namespace layout

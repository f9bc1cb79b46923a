/*
 * Animates a control's hint by computing a pose from unscaled time and applying it to the object
 * each frame. start() records the resting position, scale and alpha, and update() builds every
 * frame from those, so the motion never accumulates.
 */
#include "game/vehicle/control_hint.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.1415927f;

float fraction(float v) { return v - std::floor(v); }
}  // namespace

ControlHint::Pose ControlHint::poseAt(float u) const {
  // Only the fraction counts, so any time or phase wraps into one cycle. With hop, u = 0.75 gives
  // beat 0.5: the offset is +travel and, without ripple, the scale is at its lowest, 1 - press.
  u = fraction(u);
  Pose p;
  p.angle = swing * std::sin(kTwoPi * u);
  // Each side of a hop is one beat; a smooth motion is one beat for the whole period.
  const float beat = hop ? fraction(2 * u) : u;
  if (hop) p.offset = travel * (u < 0.5f ? -1.0f : 1.0f);
  else p.offset = travel * std::sin(kTwoPi * u);
  if (ripple) {
    p.scale = beat * (1 + press);
    p.alpha = 1 - beat;
  } else {
    p.scale = 1 - press * std::sin(kPi * beat);
  }
  return p;
}

void ControlHint::start() {
  bp::SceneObject& o = gameObject();
  rect_ = o.getComponent<bp::RectTransform>();
  graphic_ = o.getComponent<bp::Graphic>();
  if (bp::RectTransform* r = rect_.get()) restPosition_ = r->anchoredPosition();
  restScale_ = o.transform().localScale();
  if (bp::Graphic* g = graphic_.get()) restAlpha_ = g->getColor().a;
  rested_ = true;
}

void ControlHint::update() {
  // A period of zero or less leaves the object at rest and keeps the division below valid.
  if (!rested_ || period <= 0) return;
  const Pose p = poseAt(time().unscaledTime() / period + phase);
  bp::Transform& t = gameObject().transform();
  t.setLocalEulerAngles({0, 0, -p.angle});
  t.setLocalScale(restScale_ * bp::Vec3(p.scale, p.scale, 1));
  if (bp::RectTransform* r = rect_.get()) r->setAnchoredPosition(restPosition_ + p.offset);
  if (bp::Graphic* g = graphic_.get()) {
    bp::Color c = g->getColor();
    c.a = restAlpha_ * p.alpha;
    g->setColor(c);
  }
}

/*
 * Turns parts of a rectangle and line segments into tinted quads and adds them to the caller's
 * overlay.
 */
#include "game/common/overlay_shapes.h"

bp::Vec2 pointIn(const std::array<bp::Vec3, 4>& c, bp::Vec2 uv) {
  // Corner 0 is the origin, corner 3 gives the u axis and corner 1 the v axis. With corners (100,
  // 50), (100, 90), (300, 90), (300, 50), uv (0.5, 0.25) gives (200, 60).
  const bp::Vec2 o(c[0]), right = bp::Vec2(c[3]) - o, up = bp::Vec2(c[1]) - o;
  return o + right * uv.x + up * uv.y;
}

void addPart(bp::Overlay& out, const std::array<bp::Vec3, 4>& corners, bp::Vec2 lo, bp::Vec2 hi, const bp::Color& c) {
  addPart(out, corners, {lo, bp::Vec2(lo.x, hi.y), hi, bp::Vec2(hi.x, lo.y)}, c);
}

void addPart(bp::Overlay& out, const std::array<bp::Vec3, 4>& corners, const std::array<bp::Vec2, 4>& uv,
             const bp::Color& c) {
  bp::OverlayQuad q;
  for (size_t i = 0; i < 4; ++i) q.corners[i] = pointIn(corners, uv[i]);
  q.tint = c;
  out.add(std::move(q));
}

void addLine(bp::Overlay& out, bp::Vec2 a, bp::Vec2 b, float width, const bp::Color& c) {
  const bp::Vec2 d = b - a;
  const float len = glm::length(d);
  // Guards the division by len below; written as negations, the tests also turn away NaN.
  if (!(len > 1e-3f) || !(width > 0)) return;
  // Left of the direction of travel, then clockwise round: a-left, b-left, b-right, a-right.
  const bp::Vec2 side = bp::Vec2(-d.y, d.x) / len * (width * 0.5f);
  bp::OverlayQuad q;
  q.corners = {a - side, b - side, b + side, a + side};
  q.tint = c;
  out.add(std::move(q));
}

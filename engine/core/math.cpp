#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace bp {

Quat eulerToQuat(const Vec3& d) {
  // Ry * Rx * Rz. A turn of 0 about an axis is the identity, and a product with it changes no
  // number (at most the sign of a zero), so it is left out: most turns are about one axis.
  const Vec3 r = glm::radians(d);
  Quat q(1, 0, 0, 0);
  bool any = false;
  auto then = [&](float radians, const Vec3& axis) {
    if (radians == 0) return;
    const Quat t = glm::angleAxis(radians, axis);
    q = any ? q * t : t;
    any = true;
  };
  then(r.y, kUp);
  then(r.x, kRight);
  then(r.z, kForward);
  return q;
}

namespace {
// R = Ry * Rx * Rz; GLM matrices are column-major, m[col][row]. Whether the pitch is straight up
// or down, where heading and roll are one degree of freedom (kept in heading).
bool gimbalLocked(const glm::mat3& m, float& sx) {
  sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  return !(std::abs(sx) < 0.99999f);
}
float heading(const glm::mat3& m, bool locked) {
  return locked ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
}
}  // namespace

Vec3 quatToEuler(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx;
  const bool locked = gimbalLocked(m, sx);
  const float x = std::asin(sx);
  const float y = heading(m, locked);
  const float z = locked ? 0 : std::atan2(m[0][1], m[1][1]);
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  return {wrapAngle360(deg.x), wrapAngle360(deg.y), wrapAngle360(deg.z)};
}

float quatHeading(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx;
  return wrapAngle360(glm::degrees(heading(m, gimbalLocked(m, sx))));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (!(len > 1e-6f)) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 u = up;
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
  const Vec3 r = glm::normalize(glm::cross(u, f));
  const Vec3 nu = glm::cross(f, r);
  glm::mat3 m(r, nu, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (!(len > 1e-9f)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

float wrapAngle360(float d) {
  if (!std::isfinite(d)) return 0;
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float wrapAngle180(float d) {
  float r = wrapAngle360(d);
  return r > 180.0f ? r - 360.0f : r;
}

float deltaAngle(float from, float to) { return wrapAngle180(to - from); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

bool isFinite(float v) { return std::isfinite(v); }
bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace bp

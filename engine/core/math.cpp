#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace bp {

Quat eulerToQuat(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

Vec3 quatToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; GLM matrices are column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: heading and roll are one degree of freedom; keep it in heading.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  return {wrapAngle360(deg.x), wrapAngle360(deg.y), wrapAngle360(deg.z)};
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

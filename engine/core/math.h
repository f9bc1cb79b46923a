#pragma once
// Vectors, quaternions and the engine's angle conventions.
//
// Space: metres; Y up, Z forward, X right (left-handed). Euler angles are in degrees and applied
// Z first, then X, then Y, so Euler Y is the heading. The rotation arithmetic is GLM's; only the
// renderer's projection cares about handedness.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace bp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Vec4 vec() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat eulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), that eulerToQuat turns back into `q`.
Vec3 quatToEuler(const Quat& q);
// quatToEuler(q).y alone, the same number for less work.
float quatHeading(const Quat& q);
// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Rotation of `degrees` about `axis` (any length but zero).
Quat angleAxis(float degrees, const Vec3& axis);

// Angle helpers in degrees.
float wrapAngle360(float degrees);   // into [0, 360)
float wrapAngle180(float degrees);   // into (-180, 180]
float deltaAngle(float from, float to);  // shortest signed difference, (-180, 180]

float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to 0..1
float moveTowards(float current, float target, float maxDelta);
bool isFinite(float v);
bool isFinite(const Vec3& v);

}  // namespace bp

#include "game/vehicle/path_prediction.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegToRad = 0.0174532925f;

// (x, z) of a vehicle-frame offset turned to heading h.
bp::Vec2 turned(bp::Vec2 offset, float h) {
  const float c = std::cos(h), s = std::sin(h);
  // local right (1, 0) -> (cos h, -sin h); local forward (0, 1) -> (sin h, cos h)
  return {offset.x * c + offset.y * s, -offset.x * s + offset.y * c};
}

}  // namespace

bp::Vec2 vehiclePointAt(const PathSetup& setup, const PathPose& pose, bp::Vec2 point) {
  return pose.rearAxle + turned(point - bp::Vec2(0, setup.rearAxleZ), pose.heading);
}

bp::Vec2 trailerPointAt(const PathPose& pose, bp::Vec2 point) {
  return pose.trailerAxle + turned(point, pose.trailerHeading);
}

std::vector<PathPose> predictPath(const PathSetup& setup, float distance, float step) {
  std::vector<PathPose> out;
  if (!std::isfinite(distance) || !std::isfinite(step) || !(step > 1e-3f)) return out;
  const int n = std::min(2000, static_cast<int>(std::ceil(std::abs(distance) / step)));
  out.reserve(static_cast<size_t>(n) + 1);
  const float tanSteer = std::tan(std::clamp(setup.steerDeg, -80.0f, 80.0f) * kDegToRad);
  const bool straight = std::abs(tanSteer) < 1e-5f || !(setup.wheelbase > 0);
  const float radius = straight ? 0.0f : setup.wheelbase / tanSteer;  // signed: positive right
  const bool towing = setup.trailerLength > 0.05f;

  PathPose p;
  p.rearAxle = {0, setup.rearAxleZ};
  p.trailerHeading = setup.trailerHeading;
  const bp::Vec2 pin0(0, setup.hitchZ);
  if (towing) p.trailerAxle = pin0 - setup.trailerLength * bp::Vec2(std::sin(p.trailerHeading), std::cos(p.trailerHeading));
  out.push_back(p);
  for (int i = 1; i <= n; ++i) {
    const float s = distance * static_cast<float>(i) / static_cast<float>(n);
    PathPose q;
    q.travelled = s;
    if (straight) {
      q.rearAxle = {0, setup.rearAxleZ + s};
    } else {
      q.heading = s / radius;
      q.rearAxle = bp::Vec2(radius - radius * std::cos(q.heading), setup.rearAxleZ + radius * std::sin(q.heading));
    }
    if (towing) {
      // The trailer's axle can only roll along the trailer: it moves towards (or away from) the
      // pin's new place, keeping its distance. In small steps this holds both ways.
      const bp::Vec2 pin = vehiclePointAt(setup, q, pin0);
      bp::Vec2 d = pin - out.back().trailerAxle;
      const float len = glm::length(d);
      d = len > 1e-6f ? d / len : bp::Vec2(std::sin(out.back().trailerHeading), std::cos(out.back().trailerHeading));
      q.trailerAxle = pin - setup.trailerLength * d;
      q.trailerHeading = std::atan2(d.x, d.y);
    }
    out.push_back(q);
  }
  return out;
}

std::vector<bp::Vec2> vehiclePointPath(const PathSetup& setup, const std::vector<PathPose>& poses, bp::Vec2 point) {
  std::vector<bp::Vec2> out;
  out.reserve(poses.size());
  for (const PathPose& p : poses) out.push_back(vehiclePointAt(setup, p, point));
  return out;
}

std::vector<bp::Vec2> trailerPointPath(const std::vector<PathPose>& poses, bp::Vec2 point) {
  std::vector<bp::Vec2> out;
  out.reserve(poses.size());
  for (const PathPose& p : poses) out.push_back(trailerPointAt(p, point));
  return out;
}

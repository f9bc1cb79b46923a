#include "game/vehicle/path_prediction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/vehicle/vehicle_shape.h"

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
  // The centre of the turn, (radius, z) in the vehicle's frame: radius signed, positive right.
  const float radius = straight ? 0.0f : setup.wheelbase / tanSteer * std::max(setup.radiusScale, 0.1f);
  const bp::Vec2 centre(radius, setup.rearAxleZ + setup.centreShift);
  const bp::Vec2 axle0(0, setup.rearAxleZ);
  // The rear axle's own radius: the travel along its arc turns the body by travel / that.
  const float axleRadius = std::copysign(glm::length(axle0 - centre), radius);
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
      q.heading = s / axleRadius;
      q.rearAxle = centre + turned(axle0 - centre, q.heading);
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

PathSetup pathSetup(const VehicleShape& shape, const bp::Transform& vehicle, float steerDeg) {
  PathSetup s;
  s.wheelbase = shape.wheelbase();
  s.rearAxleZ = shape.rearAxleZ;
  s.steerDeg = steerDeg;
  const TrailerShape& tr = shape.trailer;
  if (tr.object && tr.object->activeInHierarchy()) {
    s.hitchZ = tr.hitchZ;
    s.trailerLength = tr.pinZ - tr.axleZ;
    const bp::Vec3 f = vehicle.inverseTransformDirection(tr.object->transform().forward());
    s.trailerHeading = std::atan2(f.x, f.z);
  }
  return s;
}

bp::Vec3 groundPoint(const VehicleShape& shape, const bp::Transform& vehicle, bp::Vec2 p, float lift) {
  return vehicle.transformPoint(bp::Vec3(p.x, shape.groundY, p.y)) + bp::Vec3(0, lift, 0);
}

void TurnCentre::observe(const VehicleShape& shape, const bp::Transform& vehicle, const bp::Vec3& velocity,
                         float yawRate, float steerDeg, float dt) {
  if (!(dt > 0) || !shape.valid) return;
  steady_ = std::abs(steerDeg - lastSteer_) < 0.5f ? steady_ + dt : 0.0f;
  lastSteer_ = steerDeg;
  const bp::Vec3 f = vehicle.forward();
  const float speed = glm::length(bp::Vec2(velocity.x, velocity.z));
  const float tanSteer = std::tan(std::clamp(steerDeg, -80.0f, 80.0f) * kDegToRad);
  // Learn only from a steady turn at a crawl or more, where the circle is well defined.
  if (steady_ < 0.3f || speed < 0.3f || std::abs(tanSteer) < 0.05f || std::abs(yawRate) < 0.02f) return;
  // The point that stands still: velocity (x, z) turned a quarter, over the yaw rate.
  const bp::Vec3 o = vehicle.position();
  const bp::Vec3 c = o + bp::Vec3(velocity.z / yawRate, 0, -velocity.x / yawRate);
  const bp::Vec3 local = vehicle.inverseTransformPoint(c);
  const float kinematic = shape.wheelbase() / tanSteer;
  const float scale = local.x / kinematic;
  if (!(scale > 0.3f && scale < 3.0f)) return;  // not a turn of this steer angle
  const bool reverse = glm::dot(velocity, f) < 0;
  Learnt& l = learnt_[reverse];
  const float a = std::min(1.0f, dt / 0.25f);
  l.scale += (scale - l.scale) * a;
  l.shift += (std::clamp(local.z - shape.rearAxleZ, -2.0f, 2.0f) - l.shift) * a;
}

void TurnCentre::apply(PathSetup& setup, bool reverse) const {
  setup.radiusScale = learnt_[reverse].scale;
  setup.centreShift = learnt_[reverse].shift;
}

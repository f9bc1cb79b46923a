/*
 * Steers a car along ground waypoints by sending it one set of pedal, wheel and handbrake inputs
 * per drive() call. The path is split into runs of equal direction: seg_ starts the current
 * segment, runEnd_ ends the run, and both move only forward. Each call measures from the rear
 * axle, advances seg_, then either brakes for the end of the run or steers towards a point ahead.
 */
#include "game/level/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/vehicle/car_controller.h"

Waypoint bayStopPoint(float x, float z, float yawDegrees, float length, const bp::SceneObject& vehicle, float rearAxleZ) {
  const float yaw = glm::radians(yawDegrees);
  const bp::Vec2 fwd(std::sin(yaw), std::cos(yaw));
  const bp::Transform* nose = vehicle.transform().find("Markers/Front");
  const float noseZ = nose ? nose->localPosition().z : 0.0f;
  // With length 6, nose at 2 and axle at -1.5 this gives 3 - 0.6 - 2 - 1.5 = -1.1: the axle stops
  // 1.1 m behind the centre and the nose 2.4 m ahead of it.
  const float along = length / 2 - 0.6f - noseZ + rearAxleZ;
  return {x + fwd.x * along, z + fwd.y * along, false};
}

Autopilot::Autopilot(CarController& car, std::vector<Waypoint> path, bool heavy)
    : car_(car), path_(std::move(path)), heavy_(heavy) {
  const bp::Transform& t = car.gameObject().transform();
  auto local = [&](int i) {
    return glm::inverse(t.rotation()) * (car.Wheel_Colliders[i]->transform().position() - t.position());
  };
  const bp::Vec3 front = (local(0) + local(1)) * 0.5f, rear = (local(2) + local(3)) * 0.5f;
  rearAxle_ = rear;
  wheelbase_ = front.z - rear.z;
  // the run starts where the vehicle stands
  const bp::Vec3 p = axle();
  // The start becomes index 0, so the caller's first waypoint is 1 and segment seg_ to seg_ + 1
  // has a beginning. rearAxle_ must be set before axle() is read.
  path_.insert(path_.begin(), Waypoint{p.x, p.z, false});
  runEnd_ = endOfRun(1);
}

void Autopilot::drive() {
  if (done_) return;
  const bp::Vec3 p = axle();
  const bp::Vec2 here(p.x, p.z);
  const float speed = signedSpeed();
  const bool reverse = path_[seg_ + 1].reverse;
  // advance along the run: the segment whose end we have passed gives way to the next
  while (seg_ + 1 < runEnd_ && passed(seg_ + 1, here)) ++seg_;
  const float remaining = remainingTo(here);
  // stopping_ latches the handbrake: a car that rolls back out of the 0.15 m zone keeps braking
  // until it stands still.
  if (stopping_ || remaining < 0.15f || (seg_ + 1 == runEnd_ && passed(runEnd_, here))) {
    stopping_ = true;
    car_.Move(0, 0, 0, 1);
    if (std::abs(speed) < 0.05f) {
      stopping_ = false;
      if (runEnd_ + 1 >= static_cast<int>(path_.size())) {
        done_ = true;
      } else {
        seg_ = runEnd_;
        runEnd_ = endOfRun(runEnd_ + 1);
      }
    }
    return;
  }
  // steering: pure pursuit to the point a lookahead ahead on the run
  const float look = heavy_ ? 6.0f : 3.0f;
  const bp::Vec2 target = pointAhead(here, look);
  const bp::Transform& t = car_.gameObject().transform();
  const bp::Vec3 rel = glm::inverse(t.rotation()) * (bp::Vec3(target.x, p.y, target.y) - p);
  // In reverse the target lies behind, so z is negated to measure the angle from the tail.
  const float alpha = std::atan2(rel.x, reverse ? -rel.z : rel.z);
  const float ld = std::max(glm::length(bp::Vec2(rel.x, rel.z)), 0.5f);
  // Wheelbase 2.5, alpha 30 degrees and distance 3 give atan(0.833), about 39.8 degrees of wheel
  // angle.
  const float delta = std::atan(2.0f * wheelbase_ * std::sin(alpha) / ld) * 57.29578f;
  const float steer = std::clamp(delta / std::max(car_.MaximumSteerAngle, 1.0f), -1.0f, 1.0f);
  // speed: walking pace, slower towards the end of the run
  const float cruise = reverse ? (heavy_ ? 1.6f : 1.5f) : 2.6f;
  // One metre before the end this allows 0.8 m/s; the forward cruise of 2.6 is reached from 5 m
  // out.
  const float wanted = std::min(cruise, 0.35f + 0.45f * remaining);
  const float along = reverse ? -speed : speed;
  if (along < -0.05f) car_.Move(steer, 0, 0, 1);  // rolling the wrong way: stop first
  else if (along < wanted) car_.Move(steer, reverse ? 0.0f : 1.0f, reverse ? -1.0f : 0.0f, 0);
  else if (along > wanted + 0.4f) car_.Move(steer, 0, 0, 1);
  else car_.Move(steer, 0, 0, 0);
}

bp::Vec3 Autopilot::axle() const {
  const bp::Transform& t = car_.gameObject().transform();
  return t.position() + t.rotation() * rearAxle_;
}

float Autopilot::signedSpeed() const {
  const bp::Transform& t = car_.gameObject().transform();
  return glm::dot(car_.m_Rigidbody->velocity(), t.forward());
}

int Autopilot::endOfRun(int first) const {
  int i = first;
  while (i + 1 < static_cast<int>(path_.size()) && path_[i + 1].reverse == path_[first].reverse) ++i;
  return i;
}

bool Autopilot::passed(int i, bp::Vec2 here) const {
  const bp::Vec2 d = at(i) - at(i - 1);
  // True on or beyond the line through waypoint i square to its segment, however far to the side.
  // A zero-length segment counts as passed.
  return glm::dot(here - at(i), d) >= 0;
}

float Autopilot::remainingTo(bp::Vec2 here) const {
  float r = glm::length(at(seg_ + 1) - here);
  for (int i = seg_ + 1; i < runEnd_; ++i) r += glm::length(at(i + 1) - at(i));
  return r;
}

bp::Vec2 Autopilot::pointAhead(bp::Vec2 here, float look) const {
  // project onto the current segment, then walk `look` metres along the run; past its end,
  // extend the last segment so the vehicle lines up with it
  const bp::Vec2 a = at(seg_), b = at(seg_ + 1);
  const bp::Vec2 ab = b - a;
  const float len = std::max(glm::length(ab), 1e-3f);
  float s = std::clamp(glm::dot(here - a, ab) / (len * len), 0.0f, 1.0f) * len + look;
  for (int i = seg_; i < runEnd_; ++i) {
    const float l = glm::length(at(i + 1) - at(i));
    // On the last segment s may exceed l: with l = 5 and s = 8 the target lies 3 m past the end.
    if (s <= l || i + 1 == runEnd_) return at(i) + (at(i + 1) - at(i)) / std::max(l, 1e-3f) * s;
    s -= l;
  }
  return at(runEnd_);
}

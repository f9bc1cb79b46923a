#pragma once
// A waypoint follower that drives a vehicle through CarController::Move, as a player would with
// the pedals and the wheel: pure pursuit on the rear axle, forwards or in reverse, slowing towards
// the end of each run and stopping on the handbrake before it changes direction. "Show me" drives
// the level with it, and the level tests prove every level can be won with it.

#include <vector>

#include "engine/core/math.h"

namespace bp {
class SceneObject;
}
class CarController;

struct Waypoint {
  float x = 0, z = 0;
  bool reverse = false;  // travel towards this point backwards
};

// Where the rear axle of `vehicle` stops in a bay at (x, z) with heading `yawDegrees` and
// `length` along it: the nose (its "Markers/Front") 0.6 m short of the bay's front line.
Waypoint bayStopPoint(float x, float z, float yawDegrees, float length, const bp::SceneObject& vehicle, float rearAxleZ);

class Autopilot {
 public:
  // `path` leads from where the vehicle stands; a heavy vehicle (bus, truck) looks further ahead.
  Autopilot(CarController& car, std::vector<Waypoint> path, bool heavy);

  bool finished() const { return done_; }

  // One frame's inputs.
  void drive();

 private:
  bp::Vec3 axle() const;
  float signedSpeed() const;
  bp::Vec2 at(int i) const { return {path_[i].x, path_[i].z}; }
  // The last waypoint of the run of equal direction that starts with waypoint `first`.
  int endOfRun(int first) const;
  bool passed(int i, bp::Vec2 here) const;
  float remainingTo(bp::Vec2 here) const;
  bp::Vec2 pointAhead(bp::Vec2 here, float look) const;

  CarController& car_;
  std::vector<Waypoint> path_;
  bool heavy_;
  bp::Vec3 rearAxle_{0};
  float wheelbase_ = 2.5f;
  int seg_ = 0;
  int runEnd_ = 1;
  bool stopping_ = false;
  bool done_ = false;
};

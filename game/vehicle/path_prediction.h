#pragma once
// Where a vehicle goes over the next metres if the steering stays where it is: the low-speed
// model in which no tyre slides sideways. The rear axle's centre rolls on a circle of radius
// wheelbase / tan(steer angle) about a point level with it (straight ahead at zero steer), the
// body turning with it; a trailer's axle is dragged (or pushed) along the line to its kingpin.
//
// Everything is in the vehicle's frame as it stands now, on the ground plane: x right, z
// forward (a Vec2 holds (x, z)). Headings are radians from +z towards +x (positive: turned right).
// Steer angles are degrees, positive right, as the wheel colliders take them.

#include <vector>

#include "engine/core/math.h"

struct PathSetup {
  float wheelbase = 2.5f;
  float rearAxleZ = 0;    // where the rear axle is, vehicle frame
  float steerDeg = 0;
  // A trailer, when trailerLength > 0: its kingpin rides at (0, hitchZ) on the vehicle; its axle
  // is trailerLength behind the pin, along the trailer's heading trailerHeading (relative to the
  // vehicle's).
  float hitchZ = 0;
  float trailerLength = 0;
  float trailerHeading = 0;
  // What the tyres do to the no-slip circle, as TurnCentre learns it from the vehicle's motion:
  // the circle's radius is radiusScale times wheelbase / tan(steer), and its centre lies
  // centreShift ahead of the rear axle.
  float radiusScale = 1;
  float centreShift = 0;
};

struct PathPose {
  bp::Vec2 rearAxle{0};
  float heading = 0;
  bp::Vec2 trailerAxle{0};
  float trailerHeading = 0;
  float travelled = 0;  // metres the rear axle has rolled (negative in reverse)
};

// Poses every `step` metres of rear-axle travel from where it stands to `distance` (negative:
// in reverse), the first being the pose now.
std::vector<PathPose> predictPath(const PathSetup& setup, float distance, float step = 0.1f);

// Where a point fixed on the vehicle (vehicle frame at rest) is at a pose.
bp::Vec2 vehiclePointAt(const PathSetup& setup, const PathPose& pose, bp::Vec2 point);
// Where a point fixed on the trailer is at a pose; `point` is relative to the trailer's axle
// (x right, z forward along the trailer).
bp::Vec2 trailerPointAt(const PathPose& pose, bp::Vec2 point);

// The path of a point on the vehicle over the poses.
std::vector<bp::Vec2> vehiclePointPath(const PathSetup& setup, const std::vector<PathPose>& poses, bp::Vec2 point);
std::vector<bp::Vec2> trailerPointPath(const std::vector<PathPose>& poses, bp::Vec2 point);

// --- The vehicles of the game ---
struct VehicleShape;
namespace bp {
class Transform;
}

// The setup of a measured vehicle as it stands now (its trailer's angle included) at a steer angle.
PathSetup pathSetup(const VehicleShape& shape, const bp::Transform& vehicle, float steerDeg);
// A point of the vehicle's ground plane (vehicle frame now) in the world, `lift` above the ground.
bp::Vec3 groundPoint(const VehicleShape& shape, const bp::Transform& vehicle, bp::Vec2 p, float lift = 0);

// Where a vehicle really turns about: its tyres slip a little even at a walking pace, so the body
// turns on a wider circle than its steer angle draws (it understeers, by 10 to 25 % at a walk)
// about a point a little off the rear axle. (A trailer's tyres slip too, but at a walk its
// wheels keep within about 15 cm of the no-slip path over 5 m.) Fed the vehicle's motion every frame, it learns both (for forwards
// and backwards apart) while the vehicle moves at a steady steer angle, and hands them on to
// the predictions; until then the no-slip circle stands.
class TurnCentre {
 public:
  void observe(const VehicleShape& shape, const bp::Transform& vehicle, const bp::Vec3& velocity, float yawRate,
               float steerDeg, float dt);
  void apply(PathSetup& setup, bool reverse) const;
  float radiusScale(bool reverse) const { return learnt_[reverse].scale; }
  float centreShift(bool reverse) const { return learnt_[reverse].shift; }

 private:
  struct Learnt {
    float scale = 1;
    float shift = 0;
  };
  Learnt learnt_[2];
  float lastSteer_ = 0;
  float steady_ = 0;  // seconds the steer angle has held
};

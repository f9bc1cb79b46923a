#pragma once
// What the driving aids need to know of a vehicle's shape, measured from its physics parts: the
// axles (from the wheel colliders), the body's box (from its solid box collider, so the bumpers
// are where a collision would be) and, for a tractor, the trailer it tows.
//
// Lengths are metres in the vehicle's own frame at rest: x right, z forward, y up from the
// object's origin.

#include <array>

#include "engine/core/math.h"

namespace bp {
class Rigidbody;
class SceneObject;
}  // namespace bp
class CarController;

struct BodyBox {
  bp::Vec3 centre{0};
  bp::Vec3 size{0};
  float front() const { return centre.z + size.z * 0.5f; }
  float rear() const { return centre.z - size.z * 0.5f; }
  float left() const { return centre.x - size.x * 0.5f; }
  float right() const { return centre.x + size.x * 0.5f; }
};

struct TrailerShape {
  bp::SceneObject* object = nullptr;  // nullptr: no trailer
  bp::Rigidbody* body = nullptr;
  BodyBox box;         // in the trailer's own frame
  float axleZ = 0;     // the trailer's (mean) axle, trailer frame
  float track = 0;     // between its outermost wheels' centres
  float pinZ = 0;      // its kingpin, trailer frame
  float hitchZ = 0;    // where the kingpin sits on the tractor, tractor frame
};

struct VehicleShape {
  bool valid = false;  // four wheel colliders were found
  float frontAxleZ = 0;
  float rearAxleZ = 0;
  float track = 0;       // between the front wheels' centres
  // Where each wheel collider meets the ground, (x, z): front left, front right, rear left, rear right.
  std::array<bp::Vec2, 4> wheels{};
  float wheelbase() const { return frontAxleZ - rearAxleZ; }
  float groundY = 0;     // the lowest wheel's bottom when measured, vehicle frame
  BodyBox box;
  bp::Rigidbody* body = nullptr;
  TrailerShape trailer;
};

// Measures the vehicle the controller drives (and the trailer hitched to its body, if any).
VehicleShape measureVehicle(CarController& car);
// Moves groundY to where the wheels touch the ground now (their mean, in the vehicle's frame);
// unchanged while none does. A vehicle measured as it spawns still hangs on its springs.
void refreshGround(CarController& car, VehicleShape& shape);

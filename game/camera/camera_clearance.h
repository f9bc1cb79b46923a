#pragma once
// Keeps a camera out of walls and the ground, and the vehicle in sight. After a rig has placed its
// camera, a sphere is swept from the vehicle towards the camera along the line of sight, against
// static colliders only (triggers, the vehicle and other moving bodies are ignored). When a solid
// lies between, the camera is pulled in at once to just in front of it; when the way is clear
// again it eases back out to where the rig wants it.
//
// The rigs' own arithmetic stays as it was: rigPosition() hands a rig back the pose it computed
// itself last frame, not the pulled-in one, so the pull never feeds into their following.

#include "engine/core/math.h"

namespace bp {
class Engine;
class SceneObject;
}  // namespace bp

class CameraClearance {
 public:
  // Sphere radius: the camera's near plane stays this far from any surface.
  static constexpr float kRadius = 0.3f;
  // Closest the camera comes to the sweep's start.
  static constexpr float kMinDistance = 0.5f;
  // Rate of the ease back out (per second, exponential).
  static constexpr float kEaseOut = 3.0f;

  // The camera stands where this helper pulled it in last frame (nobody else moved it since).
  bool holds(const bp::Vec3& current) const;
  // The position the rig computed last frame when holds(current), otherwise `current`.
  bp::Vec3 rigPosition(const bp::Vec3& current) const { return holds(current) ? rig_ : current; }

  // Where the camera goes: `wanted` (the rig's placement), pulled in towards the vehicle when a
  // static collider lies between. `vehicle` is the object the camera looks at.
  bp::Vec3 resolve(bp::Engine& engine, const bp::SceneObject& vehicle, const bp::Vec3& wanted, float dt);

  bool pulledIn() const { return pulled_; }

 private:
  bp::Vec3 rig_{0}, applied_{0};
  float distance_ = -1;  // the eased distance from the sweep's start; < 0: none yet
  bool pulled_ = false;
};

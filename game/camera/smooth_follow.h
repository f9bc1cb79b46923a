#pragma once
// The chase camera behind the player's vehicle. When it starts it applies the saved screen
// resolution and has the scene loaded a second time (the "Loaded" toggle).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/camera_clearance.h"

class SmoothFollow : public bp::Component {
  BP_COMPONENT(SmoothFollow)
 public:
  bp::Ref<bp::SceneObject> target;  // the vehicle, found at start
  float distance = 10;              // metres behind the look point
  float height = 5;                 // metres above the look point
  float heightDamping = 2;
  float rotationDamping = 3;        // rewritten every frame from the vehicle's speed
  bp::Vec3 offset{0, 0, 0};         // look point, in the vehicle's yaw frame
  bp::Ref<bp::Rigidbody> CarRigidBody;  // the vehicle's body, found at start

  void start() override;
  void update() override;

  // Yaw follow rate at `speed` m/s: 0 at standstill, rising to 3 at 40/3 m/s and above.
  static float dampingForSpeed(float speed);
  // One step towards the place behind the vehicle, for a vehicle moving at `speed` m/s.
  void follow(float speed, float dt);

  static void describe(bp::TypeBuilder& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("offset", &SmoothFollow::offset)
        .field("CarRigidBody", &SmoothFollow::CarRigidBody);
  }

 private:
  bp::Task startSequence();
  void applySavedResolution();
  void reloadOnce();

  // Pulls the camera in when a wall or the ground stands between it and the vehicle.
  CameraClearance clearance_;
  float rigYaw_ = 0;  // the yaw the follow computed, while the camera stands pulled in
  uint64_t rigStamp_ = 0;  // the camera's change stamp when rigYaw_ was read from it
};

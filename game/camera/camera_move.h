#pragma once
// The orbit camera around the vehicle: one finger turns it, two fingers (or the scroll wheel) zoom.
// It only moves while canDrag is on (switched by the garage's drag toggle).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "game/camera/camera_clearance.h"

class CameraMove : public bp::Component {
  BP_COMPONENT(CameraMove)
 public:
  bp::Ref<bp::SceneObject> target;  // orbit centre; the "Player" outside the garage
  float distance = 1.5f;            // orbit radius
  int cameraSpeed = 5;              // position blend per frame; 1 and above place the camera at once
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 0;
  float lastDist = 0;  // finger spread at the previous pinch frame
  float curDist = 0;
  int yMinLimit = 10;  // pitch limits, degrees
  int yMaxLimit = 80;
  int xLimMin = -90;  // yaw limits, degrees
  int xLimMax = 140;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  float x = 0;  // yaw of the orbit, degrees
  float y = 0;  // pitch of the orbit, degrees
  bp::Touch touch;       // the last single-finger touch
  bool canDrag = false;  // the camera only updates while true
  bool isGarage = false;  // keep the editor-assigned target
  float newXValue = -15;  // yaw once the start sequence ends
  float yOffset = 0;      // height added to the target's position

  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t) {
    t.field("target", &CameraMove::target)
        .field("distance", &CameraMove::distance)
        .field("cameraSpeed", &CameraMove::cameraSpeed)
        .field("xSpeed", &CameraMove::xSpeed)
        .field("ySpeed", &CameraMove::ySpeed)
        .field("pinchSpeed", &CameraMove::pinchSpeed)
        .field("lastDist", &CameraMove::lastDist)
        .field("curDist", &CameraMove::curDist)
        .field("yMinLimit", &CameraMove::yMinLimit)
        .field("yMaxLimit", &CameraMove::yMaxLimit)
        .field("xLimMin", &CameraMove::xLimMin)
        .field("xLimMax", &CameraMove::xLimMax)
        .field("minDistance", &CameraMove::minDistance)
        .field("maxDistance", &CameraMove::maxDistance)
        .field("x", &CameraMove::x)
        .field("y", &CameraMove::y)
        .field("canDrag", &CameraMove::canDrag)
        .field("isGarage", &CameraMove::isGarage)
        .field("newXValue", &CameraMove::newXValue)
        .field("yOffset", &CameraMove::yOffset);
  }

 private:
  bp::Task startSequence();
  void readInput(const bp::Input& input);

  // Pulls the camera in when a wall or the ground stands between it and the vehicle.
  CameraClearance clearance_;
};

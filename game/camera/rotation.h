#pragma once
// An orbit camera around a target: dragged with the mouse or a finger, turning by itself at
// rotationSpeed while not dragged.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "game/camera/camera_clearance.h"

class Rotation : public bp::Component {
  BP_COMPONENT(Rotation)
 public:
  bp::Ref<bp::SceneObject> target;  // orbit centre
  float distance = 10;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;  // pitch limits, degrees (yaw is free)
  float yMaxLimit = 80;
  float rotationSpeed = 0;  // idle turning rate
  float x = 0;              // yaw, degrees
  float y = 0;              // pitch, degrees
  bp::Vec3 position{0, 0, 0};  // the last pose set
  bp::Quat rotation{1, 0, 0, 0};
  // A drag is in progress; one flag for every Rotation in the scene.
  static inline bool isDrag = false;
  float counter = 0;  // seconds since the release of a drag
  bp::Vec3 mouseDownPosition{0, 0, 0};
  bp::Vec3 mouseUpPosition{0, 0, 0};
  float xMouseMoved = 0;  // pixels between press and release
  float yMouseMoved = 0;
  // Fingers rather than a mouse drive the pointer: taken from the input's touch screen flag when
  // the orbit starts (tests may set it afterwards).
  bool touchDevice = false;

  void start() override;
  void update() override;
  void lateUpdate() override;
  // Repeats every 0.02 s after a real drag; ends the drag at the first call.
  void StartCounting();

  // The pointer events, as the engine's input reports them this frame.
  void onPress(const bp::Vec3& pointer);
  void onDragMoved();
  void onRelease(const bp::Vec3& pointer);

  static void describe(bp::TypeBuilder& t) {
    t.field("target", &Rotation::target)
        .field("distance", &Rotation::distance)
        .field("xSpeed", &Rotation::xSpeed)
        .field("ySpeed", &Rotation::ySpeed)
        .field("yMinLimit", &Rotation::yMinLimit)
        .field("yMaxLimit", &Rotation::yMaxLimit)
        .field("rotationSpeed", &Rotation::rotationSpeed)
        .field("x", &Rotation::x)
        .field("y", &Rotation::y)
        .field("position", &Rotation::position)
        .field("rotation", &Rotation::rotation)
        .field("counter", &Rotation::counter)
        .field("mouseDownPosition", &Rotation::mouseDownPosition)
        .field("mouseUpPosition", &Rotation::mouseUpPosition)
        .field("xMouseMoved", &Rotation::xMouseMoved)
        .field("yMouseMoved", &Rotation::yMouseMoved)
        .op("StartCounting", &Rotation::StartCounting);
  }

 private:
  void handlePointer(const bp::Input& input);
  void place();

  // Pulls the camera in when a wall or the ground stands between it and the vehicle.
  CameraClearance clearance_;
};

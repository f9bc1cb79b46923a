/*
 * Enters the camera components, from switchers to the orbit camera, in the type registry that the
 * caller passes in. CameraClearance is not listed because it is a plain helper that CameraMove
 * holds by value.
 */
#include "engine/core/type_registry.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_move.h"
#include "game/camera/change_cam.h"
#include "game/camera/drag_camera.h"
#include "game/camera/garage_camera.h"
#include "game/camera/guide_lines.h"
#include "game/camera/reversing_camera.h"
#include "game/camera/rotation.h"
#include "game/camera/smooth_follow.h"

void registerCameraTypes(bp::TypeRegistry& types) {
  types.add<CameraManager>();
  types.add<ChangeCam>();
  types.add<SmoothFollow>();
  types.add<CameraMove>();
  types.add<Rotation>();
  types.add<GarageCamera>();
  types.add<DragCamera>();
  types.add<ReversingCamera>();
  types.add<GuideLines>();
}

#pragma once
// The object of the scene's main camera (tagged "MainCamera"), or nullptr.

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

inline bp::SceneObject* mainCameraObject(bp::Engine& engine) {
  bp::Camera* camera = bp::Camera::main(engine);
  return camera ? &camera->gameObject() : nullptr;
}

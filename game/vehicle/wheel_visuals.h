#pragma once
// Puts each visual wheel where its wheel collider says the wheel is (suspension and spin).

#include <algorithm>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/wheel_collider.h"

inline void syncWheelVisuals(const std::vector<bp::Ref<bp::WheelCollider>>& colliders,
                             const std::vector<bp::Ref<bp::SceneObject>>& visuals) {
  const size_t n = std::min(colliders.size(), visuals.size());
  for (size_t i = 0; i < n; ++i) {
    bp::WheelCollider* w = colliders[i].get();
    bp::SceneObject* visual = visuals[i].get();
    if (!w || !visual) continue;
    bp::Vec3 p;
    bp::Quat q;
    w->getWorldPose(p, q);
    visual->transform().setPositionAndRotation(p, q);
  }
}

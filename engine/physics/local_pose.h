#pragma once
// Where a transform sits on one of its ancestors, from the local poses between them. A moving
// body's children are re-posed in the world every time the body moves; their place on the body
// (a wheel's mount, a trigger riding along) rarely changes, and composing it from the local poses
// needs no world matrix. The same pose as through the world matrices, within float rounding.

#include <vector>

#include "engine/core/math.h"

namespace bp {

class Transform;

// The position of `t`'s origin in `top`'s local space (scaled as `top`'s children are) and its
// rotation relative to `top`. False (and nothing set) if `top` is not `t` or above it.
bool poseInAncestor(const Transform& t, const Transform& top, Vec3& position, Quat& rotation);

// poseInAncestor kept between calls: composed again only when one of the local poses between (or
// the hierarchy) is not as it was.
class PoseInAncestor {
 public:
  bool get(const Transform& t, const Transform& top, Vec3& position, Quat& rotation);

 private:
  struct Link {
    const Transform* transform;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Link> links_;
  const Transform* top_ = nullptr;
  bool found_ = false;
  Vec3 position_{0};
  Quat rotation_{1, 0, 0, 0};
};

}  // namespace bp

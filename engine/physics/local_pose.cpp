/*
 * Composes a transform's pose relative to an ancestor by walking up the parents, and caches the
 * result. PoseInAncestor::get compares the stored links with the live hierarchy and calls
 * poseInAncestor again only on a difference.
 */
#include "engine/physics/local_pose.h"

#include <cstring>

#include "engine/core/transform.h"

namespace bp {

bool poseInAncestor(const Transform& t, const Transform& top, Vec3& position, Quat& rotation) {
  Vec3 p(0);
  Quat r(1, 0, 0, 0);
  const Transform* at = &t;
  for (; at && at != &top; at = at->parent()) {
    // Scale, then rotation, then offset: a point at (1, 0, 0) under an unrotated parent with scale
    // 2 and position (0, 3, 0) becomes (2, 3, 0).
    p = at->localPosition() + at->localRotation() * (at->localScale() * p);
    r = glm::normalize(at->localRotation() * r);
  }
  if (at != &top) return false;
  position = p;
  rotation = r;
  return true;
}

bool PoseInAncestor::get(const Transform& t, const Transform& top, Vec3& position, Quat& rotation) {
  bool same = top_ == &top;
  const Transform* at = &t;
  for (size_t i = 0; same && i < links_.size(); ++i, at = at->parent()) {
    const Link& l = links_[i];
    // Bit for bit: a cache must not take -0 for 0.
    same = at == l.transform && std::memcmp(&at->localPosition(), &l.position, sizeof(Vec3)) == 0 &&
           std::memcmp(&at->localRotation(), &l.rotation, sizeof(Quat)) == 0 &&
           std::memcmp(&at->localScale(), &l.scale, sizeof(Vec3)) == 0;
  }
  // Matching links are not enough: the walk must also end where it did before, at `top` if it was
  // found, otherwise past the root.
  if (!same || at != (found_ ? &top : nullptr)) {
    top_ = &top;
    links_.clear();
    for (at = &t; at && at != &top; at = at->parent())
      links_.push_back({at, at->localPosition(), at->localRotation(), at->localScale()});
    found_ = poseInAncestor(t, top, position_, rotation_);
  }
  if (!found_) return false;
  position = position_;
  rotation = rotation_;
  return true;
}

}  // namespace bp

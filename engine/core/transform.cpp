/*
 * Maintains the object tree and derives world poses from local ones on demand. Setters write only
 * the local pose and mark the transform and its descendants dirty; the first read of a world pose
 * then rebuilds it, parents first. World-space setters convert through the parent's pose and end
 * in the same local fields. Each mark also takes a new stamp, which tells the cached inverse and
 * outside observers that the pose may have changed.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace bp {

namespace {
// One counter serves all transforms, so no two marks share a stamp. The first value given out is
// 2, distinct from the initial stamp 1.
uint64_t nextStamp() {
  static uint64_t counter = 1;
  return ++counter;
}
uint64_t watchedMoveCount = 0;
}  // namespace

uint64_t Transform::watchedMoves() { return watchedMoveCount; }

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Matches one path part per level among direct children: "Wheels/FL" looks for Wheels here, then
// for FL under it. The first child of a name is taken without backtracking, and an empty path
// gives this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  if (parent && parent->isChildOf(*this)) return false;
  // The world pose is only worked out when it is kept: building and clearing scenes re-parent
  // thousands of objects that don't need it.
  Vec3 wp{}, ws{};
  Quat wr{};
  // Read before the links change, as these getters go through the old parent.
  if (keepWorldPose) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      const Vec3 ps = parent_->lossyScale();
      // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. On an axis where the
      // parent's scale is 0 nothing can be divided out, so the world value is kept.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  markDirty();
  owner_.parentChanged();
  return true;
}

void Transform::cutLinksForClear(const Scene& dying) {
  // A surviving parent must drop its pointer to this object, which setParent does. Surviving
  // children become roots and keep their local values, so their world pose may change.
  if (parent_ && &parent_->owner_.scene() != &dying) setParent(nullptr, false);
  for (Transform* c : children_)
    if (&c->owner_.scene() != &dying) {
      c->parent_ = nullptr;
      c->markDirty();
      c->owner_.parentChanged();
    }
  parent_ = nullptr;
  children_.clear();
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

void Transform::markDirty() {
  // A dirty transform's descendants are dirty too (a child is only cleaned after its parent),
  // so the walk stops at the first one already marked.
  stamp_ = nextStamp();
  if (watched_) ++watchedMoveCount;
  // The stamp and the watched count move before this test, so two moves with no read between them
  // give two stamps, though the descendants are walked once.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

namespace {
// Every pose matrix here is affine (its last row 0 0 0 1), so the products skip the terms that
// row makes zero. The remaining terms are summed in the order GLM's 4x4 product sums them, so the
// numbers are those of translate * mat4_cast * scale and of parent * local.
Mat4 localMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
  const glm::mat3 r = glm::mat3_cast(q);
  Mat4 m;
  m[0] = Vec4(r[0] * s.x, 0);
  m[1] = Vec4(r[1] * s.y, 0);
  m[2] = Vec4(r[2] * s.z, 0);
  m[3] = Vec4(p, 1);
  return m;
}

Mat4 affineProduct(const Mat4& a, const Mat4& b) {
  const Vec3 a0(a[0]), a1(a[1]), a2(a[2]), a3(a[3]);
  Mat4 m;
  for (int j = 0; j < 3; ++j) m[j] = Vec4(a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2], 0);
  m[3] = Vec4(a0 * b[3][0] + a1 * b[3][1] + a2 * b[3][2] + a3, 1);
  return m;
}
}  // namespace

void Transform::updateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    // Asking the parent for its matrix cleans it first, up through the dirty ancestors; markDirty
    // relies on that order. The rotation is composed separately, so scale does not get into it.
    world_ = affineProduct(parent_->localToWorldMatrix(), localMatrix(localPosition_, localRotation_, localScale_));
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = localMatrix(localPosition_, localRotation_, localScale_);
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  updateWorld();
  return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  // A clean transform's stamp moves whenever it or a parent moves (see markDirty).
  updateWorld();
  if (inverseStamp_ != stamp_) {
    inverse_ = glm::inverse(world_);
    inverseStamp_ = stamp_;
  }
  return inverse_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplied axis by axis, without regard to rotations between the levels: local (3,1,1) under a
  // parent of (2,1,1) gives (6,1,1).
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  // As setPosition then setRotation (the parent's pose does not depend on this one), marked once.
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  markDirty();
}

void Transform::translate(const Vec3& delta, Space space) {
  // In Self space only the rotation is applied to delta, so its length stays in world units
  // whatever the scale.
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
  const Quat r = eulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's; the
  // world case needs the world rotation and converts back in setRotation.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self)
    setLocalRotation(localRotation_ * angleAxis(degrees, axis));
  else
    setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat r = angleAxis(degrees, axis);
  // The offset from the point is turned, then added back: position (2,0,0) turned 180 degrees
  // about Y around (1,0,0) lands at (0,0,0).
  setPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  const Vec3 dir = worldPoint - position();
  // Too short to give a direction, so the rotation is left as it was.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}
Vec3 Transform::transformVector(const Vec3& v) const {
  // With w = 0 the matrix's translation column drops out; points use w = 1 to include it.
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}
Vec3 Transform::inverseTransformVector(const Vec3& v) const {
  return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f));
}

}  // namespace bp

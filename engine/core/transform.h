#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, and the
// world pose derived from them (cached; recomputed when the object or a parent moved).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace bp {

class Scene;
class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // A descendant by name, or by a path of names joined with '/' ("Wheels/FL").
  Transform* find(std::string_view path) const;
  Transform& root();
  bool isChildOf(const Transform& ancestor) const;  // true for itself too
  // Re-parents; with keepWorldPose the object stays where it is in the world.
  // Refuses (returns false) to make an object its own ancestor.
  bool setParent(Transform* parent, bool keepWorldPose = true);
  int siblingIndex() const;
  // For Scene::clear, which frees every object of a scene at once: drops the links without
  // re-parenting one by one. A parent or child in another scene is unlinked properly.
  void cutLinksForClear(const Scene& dying);

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f, kUp)); }

  // Moves and turns.
  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

  // Conversions between local and world space.
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& d) const;
  Vec3 transformVector(const Vec3& v) const;  // rotation and scale
  Vec3 inverseTransformVector(const Vec3& v) const;
  const Mat4& localToWorldMatrix() const;
  // The inverse of localToWorldMatrix, kept until the pose changes (children placed in world
  // space ask their parent for it every frame).
  const Mat4& worldToLocalMatrix() const;

  // Changes whenever the world pose may have changed (its own or a parent's move). Subsystems that
  // mirror the pose (physics bodies, renderers) compare it with the value they saw last.
  uint64_t changeStamp() const { return stamp_; }

  // From now on every change of this transform's stamp also moves watchedMoves(), a count for the
  // whole process: a subsystem that mirrors many poses which seldom move (static colliders) skips
  // looking through their stamps while that count stands still.
  void watchMoves() { watched_ = true; }
  static uint64_t watchedMoves();

 private:
  void markDirty();
  void updateWorld() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = false;
  bool watched_ = false;
  uint64_t stamp_ = 1;
  mutable Mat4 inverse_{1.0f};
  mutable uint64_t inverseStamp_ = 0;  // the stamp inverse_ was computed at
};

}  // namespace bp

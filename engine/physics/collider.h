#pragma once
// The base of the box, sphere, capsule and mesh colliders, and what a collision reports.
//
// A collider on an object without a rigid body (on itself or a parent) is static: the transform is
// its truth, and game code may move it. A collider below a rigid body becomes part of that body's
// compound shape. A trigger never blocks anything; it reports bodies that overlap it (see
// physics_world.h for when the events arrive).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace bp {

class PhysicsWorld;
class Rigidbody;
class SceneObject;
namespace physics_detail {
struct ColliderSlot;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};  // points from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

// Handed to onCollisionEnter: everything describes the other side of the contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  SceneObject* gameObject = nullptr;  // its body's object, or its own object if it has no body
  Rigidbody* rigidbody = nullptr;     // its body; nullptr for a static collider
  // Velocity of the other side relative to this one at the first contact point, taken before the
  // solver resolved the contact (so a ball falling at 5 m/s onto the ground reports (0, 5, 0) on
  // the ball and (0, -5, 0) on the ground).
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;

  const std::string& tag() const;
};

class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape shapeKind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  // Offset of the shape in the object's own (scaled) space.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  // Surface: Coulomb friction and restitution, each 0 or more.
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  void setFriction(float f);
  void setBounciness(float b);

  // The enabled rigid body on this object or the nearest parent; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  void onEnable() override;
  void onDisable() override;

  // --- physics internals ---
  physics_detail::ColliderSlot* slot() const { return slot_; }
  void setSlot(physics_detail::ColliderSlot* s) { slot_ = s; }
  // Called by setters: the shape must be rebuilt before the next step.
  void markShapeDirty();

 protected:
  // Checks loaded field values; logs and repairs what cannot be used.
  virtual void validate() {}
  template <class B>
  static void describeBase(B& t) {
    t.field("isTrigger", &Collider::isTrigger_)
        .field("center", &Collider::center_)
        .field("friction", &Collider::friction_)
        .field("bounciness", &Collider::bounciness_);
  }
  // Logs "<Type> on '<object>': <what>".
  void refuse(const std::string& what) const;

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  physics_detail::ColliderSlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace bp

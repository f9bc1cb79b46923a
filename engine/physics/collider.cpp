/*
 * Runs a collider's life from loading to leaving the world, and checks the values of boxes,
 * spheres and capsules. Loaded fields go through onEnable, which repairs them and only then adds
 * the collider to the PhysicsWorld. Later edits go through the setters, which refuse a bad value
 * and keep the old one. An accepted edit ends in markShapeDirty, which reaches the world only
 * while the collider has both a world and a slot.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

namespace bp {

namespace physics_detail {

// The walk starts at the object itself and the nearest usable body wins. An inactive object is
// passed over, not a stopping point, and so is a body that is disabled or about to be destroyed: a
// collider under a disabled body can still belong to one higher up.
Rigidbody* findBodyAbove(const SceneObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    const SceneObject& at = t->gameObject();
    if (!at.activeInHierarchy()) continue;
    for (const auto& c : at.components())
      if (auto* rb = componentAs<Rigidbody>(c.get()); rb && !c->destroyPending() && rb->enabled()) return rb;
  }
  return nullptr;
}

void logRefusal(const Component& c, const std::string& what) {
  c.log().write(std::string(c.typeName()) + " on '" + c.gameObject().name() + "': " + what);
}

std::string numberText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace physics_detail

// The result is a reference, so the case without an object needs a string that outlives the call.
const std::string& Collision::tag() const {
  static const std::string none;
  return gameObject ? gameObject->tag() : none;
}

Collider::~Collider() = default;

void Collider::refuse(const std::string& what) const { physics_detail::logRefusal(*this, what); }

void Collider::onEnable() {
  if (!isFinite(center_)) {
    refuse("refused a center that is not finite; using (0, 0, 0)");
    center_ = Vec3(0);
  }
  // Written as !(x >= 0) because NaN fails each comparison and would slip through x < 0; isfinite
  // then catches infinity. Unlike the center, these two are replaced without a log line.
  if (!(friction_ >= 0) || !std::isfinite(friction_)) friction_ = 0.6f;
  if (!(bounciness_ >= 0) || !std::isfinite(bounciness_)) bounciness_ = 0;
  // Must come before add, so that the world is never handed a size this class would refuse.
  validate();
  world_ = engine().service<PhysicsWorld>();
  if (world_) world_->add(*this);
}

void Collider::onDisable() {
  if (world_ && slot_) world_->remove(*this);
  // From here until the next onEnable the setters still store values, but markShapeDirty does
  // nothing; the next add starts from the stored fields.
  world_ = nullptr;
}

void Collider::markShapeDirty() {
  if (world_ && slot_) world_->markDirty(*this);
}

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  markShapeDirty();
}

void Collider::setCenter(const Vec3& c) {
  if (!isFinite(c)) return refuse("refused a center that is not finite");
  center_ = c;
  markShapeDirty();
}

void Collider::setFriction(float f) {
  if (!(f >= 0) || !std::isfinite(f)) return refuse("refused friction " + physics_detail::numberText(f));
  friction_ = f;
  markShapeDirty();
}

void Collider::setBounciness(float b) {
  if (!(b >= 0) || !std::isfinite(b)) return refuse("refused bounciness " + physics_detail::numberText(b));
  bounciness_ = b;
  markShapeDirty();
}

Rigidbody* Collider::attachedRigidbody() const { return physics_detail::findBodyAbove(gameObject()); }
const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::compareTag(std::string_view t) const { return gameObject().compareTag(t); }

// --- primitives ---

namespace {
// A box may be flat, with 0 on an axis, while a radius of 0 is refused below.
bool goodSize(const Vec3& s) { return isFinite(s) && s.x >= 0 && s.y >= 0 && s.z >= 0; }
bool goodRadius(float r) { return std::isfinite(r) && r > 0; }
}  // namespace

void BoxCollider::validate() {
  if (!goodSize(size_)) {
    refuse("refused a size that is negative or not finite; using (1, 1, 1)");
    size_ = Vec3(1);
  }
}

void BoxCollider::setSize(const Vec3& s) {
  if (!goodSize(s)) return refuse("refused a size that is negative or not finite");
  size_ = s;
  markShapeDirty();
}

void SphereCollider::validate() {
  if (!goodRadius(radius_)) {
    refuse("refused radius " + physics_detail::numberText(radius_) + "; using 0.5");
    radius_ = 0.5f;
  }
}

void SphereCollider::setRadius(float r) {
  if (!goodRadius(r)) return refuse("refused radius " + physics_detail::numberText(r));
  radius_ = r;
  markShapeDirty();
}

void CapsuleCollider::validate() {
  if (!goodRadius(radius_)) {
    refuse("refused radius " + physics_detail::numberText(radius_) + "; using 0.5");
    radius_ = 0.5f;
  }
  if (!std::isfinite(height_) || height_ < 0) {
    refuse("refused height " + physics_detail::numberText(height_) + "; using 2");
    height_ = 2;
  }
  // Only 0, 1 and 2 name an axis, so a loaded 3 is logged and becomes 1.
  if (direction_ < 0 || direction_ > 2) {
    refuse("refused direction " + std::to_string(direction_) + "; using 1 (Y)");
    direction_ = 1;
  }
}

void CapsuleCollider::setRadius(float r) {
  if (!goodRadius(r)) return refuse("refused radius " + physics_detail::numberText(r));
  radius_ = r;
  markShapeDirty();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h < 0) return refuse("refused height " + physics_detail::numberText(h));
  height_ = h;
  markShapeDirty();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) return refuse("refused direction " + std::to_string(axis));
  direction_ = axis;
  markShapeDirty();
}

}  // namespace bp

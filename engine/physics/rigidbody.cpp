/*
 * Holds a body's settings and forwards them to its slot in the physics world while it is enabled.
 * Without a slot, velocities live in the component's own fields; with one, the Bullet body is the
 * source and the fields are refreshed when the body is removed. Setters refuse bad numbers and
 * keep the old value. Changes to mass, gravity, constraints and the like mark the body for a
 * rebuild at the next step or query, while forces gather in the slot until the next step.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_world.h"

namespace bp {

// Null means that no value is set, which differs from a zero vector: an unset centre of mass is
// computed from the colliders.
void FieldCodec<std::optional<Vec3>>::read(const nlohmann::json& j, std::optional<Vec3>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  Vec3 v{};
  FieldCodec<Vec3>::read(j, v, ctx);
  out = v;
}

using physics_detail::numberText;
using physics_detail::toBt;
using physics_detail::toVec;

Rigidbody::~Rigidbody() = default;

void Rigidbody::refuse(const std::string& what) const { physics_detail::logRefusal(*this, what); }

bool Rigidbody::checkVector(const Vec3& v, const char* what) const {
  if (isFinite(v)) return true;
  refuse(std::string("refused a ") + what + " that is not finite");
  return false;
}

// Loaded fields bypass the setters, so they are checked here. The tests are written as !(x > 0)
// because comparisons with NaN are false, which makes NaN fail them too.
void Rigidbody::awake() {
  if (!(mass_ > 0) || !std::isfinite(mass_)) {
    refuse("refused mass " + numberText(mass_) + " (must be positive and finite); using 1");
    mass_ = 1;
  }
  if (!(drag_ >= 0) || !std::isfinite(drag_)) drag_ = 0;
  if (!(angularDrag_ >= 0) || !std::isfinite(angularDrag_)) angularDrag_ = 0.05f;
  // Adds to the constraint bits already loaded, so the two fields can be combined.
  if (freezeRotationField_) constraints_ |= RigidbodyConstraints::FreezeRotation;
  if (centerOfMass_ && !isFinite(*centerOfMass_)) centerOfMass_.reset();
  if (checkVector(initialVelocity_, "velocity")) velocity_ = initialVelocity_;
  if (checkVector(initialAngularVelocity_, "angular velocity")) angularVelocity_ = initialAngularVelocity_;
}

// add() reads mass_ and the velocity fields, so awake must have checked them before this runs.
void Rigidbody::onEnable() {
  world_ = engine().service<PhysicsWorld>();
  if (world_) world_->add(*this);
}

void Rigidbody::onDisable() {
  // remove() copies the live velocities back into this component and clears slot_, so it must run
  // before world_ is dropped.
  if (world_ && slot_) world_->remove(*this);
  world_ = nullptr;
}

void Rigidbody::markDirty() {
  if (world_ && slot_) world_->markDirty(*this);
}

void Rigidbody::setMass(float kg) {
  if (!(kg > 0) || !std::isfinite(kg))
    return refuse("refused mass " + numberText(kg) + " (must be positive and finite)");
  mass_ = kg;
  markDirty();
}

void Rigidbody::setDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) return refuse("refused drag " + numberText(d));
  // No rebuild is needed: applyForces reads the drag afresh in each step.
  drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) return refuse("refused angular drag " + numberText(d));
  angularDrag_ = d;
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  markDirty();
}

void Rigidbody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  markDirty();
}

void Rigidbody::setConstraints(int bits) {
  // The mask drops bits that are not constraints.
  constraints_ = bits & RigidbodyConstraints::FreezeAll;
  markDirty();
}

void Rigidbody::setFreezeRotation(bool on) {
  setConstraints(on ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                    : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::setNeverSleep(bool on) {
  neverSleep_ = on;
  markDirty();
}

bool Rigidbody::isSleeping() const {
  return slot_ && slot_->inWorld && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (slot_) slot_->body->activate(true);
}

Vec3 Rigidbody::velocity() const { return slot_ ? toVec(slot_->body->getLinearVelocity()) : velocity_; }
Vec3 Rigidbody::angularVelocity() const {
  return slot_ ? toVec(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (!checkVector(v, "velocity")) return;
  velocity_ = v;
  // A kinematic body gets its velocity from how its transform moves, so the value is just stored.
  // Without a slot it is stored too, and add() hands it to the Bullet body later.
  if (slot_ && !isKinematic_) {
    slot_->body->setLinearVelocity(toBt(v));
    slot_->body->activate(true);
  }
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!checkVector(w, "angular velocity")) return;
  angularVelocity_ = w;
  if (slot_ && !isKinematic_) {
    slot_->body->setAngularVelocity(toBt(w));
    slot_->body->activate(true);
  }
}

// Adds the spin's share, angular velocity × offset from the centre of mass. Spin (0, 2, 0) at
// offset (1, 0, 0) adds (0, 0, -2).
Vec3 Rigidbody::pointVelocity(const Vec3& p) const {
  if (!slot_) return velocity_ + glm::cross(angularVelocity_, p - worldCenterOfMass());
  return toVec(slot_->body->getVelocityInLocalPoint(toBt(p) - slot_->body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::centerOfMass() const {
  // This is the centre from the last rebuild, so a value just passed to setCenterOfMass shows up
  // after the next step or query.
  if (slot_) return slot_->com;
  return centerOfMass_.value_or(Vec3(0));
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  if (!checkVector(local, "centre of mass")) return;
  centerOfMass_ = local;
  markDirty();
}

void Rigidbody::resetCenterOfMass() {
  centerOfMass_.reset();
  markDirty();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // Until the first rebuild sets hasPose, the Bullet body has no meaningful position, so the
  // transform is used instead.
  if (slot_ && slot_->hasPose) return toVec(slot_->body->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass();
}

// Gives the simulated position, which can differ from the transform while that shows an
// interpolated pose.
Vec3 Rigidbody::position() const {
  return slot_ && slot_->hasPose ? slot_->objectPosition() : transform().position();
}

Quat Rigidbody::rotation() const {
  return slot_ && slot_->hasPose ? slot_->objectRotation() : transform().rotation();
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  // A force on a disabled or kinematic body is dropped, not kept for later.
  if (!checkVector(f, "force") || !slot_ || isKinematic_) return;
  auto& s = *slot_;
  switch (mode) {
    case ForceMode::Force: s.force += f; break;
    case ForceMode::Acceleration: s.accel += f; break;
    case ForceMode::Impulse: s.impulse += f; break;
    case ForceMode::VelocityChange: s.velocityChange += f; break;
  }
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) {
  if (!checkVector(f, "force")) return;
  addForce(rotation() * f, mode);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (!checkVector(t, "torque") || !slot_ || isKinematic_) return;
  auto& s = *slot_;
  switch (mode) {
    case ForceMode::Force: s.torque += t; break;
    case ForceMode::Acceleration: s.angularAccel += t; break;
    case ForceMode::Impulse: s.angularImpulse += t; break;
    case ForceMode::VelocityChange: s.angularVelocityChange += t; break;
  }
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  // Both vectors are checked first, so that a bad position does not leave the push applied without
  // its torque.
  if (!checkVector(f, "force") || !checkVector(p, "force position")) return;
  addForce(f, mode);
  // The lever arm runs from the centre of mass: force (0, 10, 0) at offset (1, 0, 0) gives torque
  // (0, 0, 10). A force through the centre gives none.
  addTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

}  // namespace bp

/*
 * Guards one wheel's settings and reports what solveWheels last wrote into state_. Fields bound in
 * describe() bypass the setters, so onEnable repairs them with validate before the wheel joins the
 * physics world. From then on each setter checks its own value, and a refused one leaves the old
 * value in place. New settings take effect when the solver next reads them, and the contact, pose
 * and rpm queries change only with a solve or, for the contact, onDisable.
 */
#include "engine/physics/wheel_collider.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_world.h"

namespace bp {

using physics_detail::numberText;

// Keys left out keep whatever `out` already holds, so a partial object overrides only what it
// names.
void FieldCodec<JointSpring>::read(const nlohmann::json& j, JointSpring& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected {\"spring\", \"damper\", \"targetPosition\"}, got ") + jsonTypeName(j));
  for (auto& [key, value] : j.items()) {
    if (key == "spring") out.spring = static_cast<float>(readNumber(value, ctx));
    else if (key == "damper") out.damper = static_cast<float>(readNumber(value, ctx));
    else if (key == "targetPosition") out.targetPosition = static_cast<float>(readNumber(value, ctx));
    else ctx.fail("unknown suspension spring key '" + key + "'");
  }
}

// Only logs; the caller must keep or replace the value itself.
bool WheelCollider::refuse(const char* what, float value) const {
  physics_detail::logRefusal(*this, std::string("refused ") + what + " " + numberText(value));
  return false;
}

namespace {
bool positive(float v) { return std::isfinite(v) && v > 0; }
bool nonNegative(float v) { return std::isfinite(v) && v >= 0; }
// targetPosition need only be finite here, because callers clamp it to 0..1 afterwards: 1.4 is
// accepted and becomes 1.
bool goodSpring(const JointSpring& s) {
  return nonNegative(s.spring) && nonNegative(s.damper) && std::isfinite(s.targetPosition);
}
}  // namespace

void WheelCollider::validate() {
  // Radius and mass must stay above zero: the solver divides by the inertia ½ · mass · radius²,
  // 2.5 for the fallbacks 20 and 0.5.
  if (!positive(radius_)) refuse("radius", radius_), radius_ = 0.5f;
  if (!positive(mass_)) refuse("mass", mass_), mass_ = 20;
  if (!nonNegative(suspensionDistance_)) refuse("suspension distance", suspensionDistance_), suspensionDistance_ = 0.3f;
  if (!std::isfinite(forceAppPointDistance_)) forceAppPointDistance_ = 0;
  if (!goodSpring(spring_)) refuse("suspension spring", spring_.spring), spring_ = JointSpring{};
  spring_.targetPosition = clamp01(spring_.targetPosition);
  if (!nonNegative(forwardFriction_)) forwardFriction_ = 1;
  if (!nonNegative(sidewaysFriction_)) sidewaysFriction_ = 1;
  if (!nonNegative(wheelDampingRate_)) wheelDampingRate_ = 0.25f;
  if (!isFinite(center_)) center_ = Vec3(0);
  if (!std::isfinite(steerAngle_)) steerAngle_ = 0;
  if (!std::isfinite(motorTorque_)) motorTorque_ = 0;
  if (!nonNegative(brakeTorque_)) brakeTorque_ = 0;
}

void WheelCollider::onEnable() {
  validate();
  world_ = engine().service<PhysicsWorld>();
  if (world_) world_->add(*this);
}

// Drops the contact so no collider pointer outlives the wheel's time in the world. Spin and pose
// stay, so getWorldPose still returns the last solved pose.
void WheelCollider::onDisable() {
  if (world_) world_->remove(*this);
  world_ = nullptr;
  state_.grounded = false;
  state_.hit = WheelHit{};
}

void WheelCollider::setSteerAngle(float d) {
  if (!std::isfinite(d)) return (void)refuse("steer angle", d);
  steerAngle_ = d;
}
void WheelCollider::setMotorTorque(float nm) {
  if (!std::isfinite(nm)) return (void)refuse("motor torque", nm);
  motorTorque_ = nm;
}
void WheelCollider::setBrakeTorque(float nm) {
  // A huge finite request such as 3.4028235e38 passes and is capped in the solver; only NaN and
  // infinity are refused.
  if (std::isnan(nm) || std::isinf(nm)) return (void)refuse("brake torque", nm);
  brakeTorque_ = nm > 0 ? nm : 0;
}
void WheelCollider::setRadius(float r) {
  if (!positive(r)) return (void)refuse("radius", r);
  radius_ = r;
}
void WheelCollider::setMass(float kg) {
  if (!positive(kg)) return (void)refuse("mass", kg);
  mass_ = kg;
}
void WheelCollider::setCenter(const Vec3& c) {
  // The log takes a single float, so NAN stands in for the whole vector.
  if (!isFinite(c)) return (void)refuse("center", NAN);
  center_ = c;
}
void WheelCollider::setSuspensionSpring(const JointSpring& s) {
  if (!goodSpring(s)) return (void)refuse("suspension spring", s.spring);
  spring_ = s;
  spring_.targetPosition = clamp01(s.targetPosition);
}
void WheelCollider::setSuspensionDistance(float m) {
  if (!nonNegative(m)) return (void)refuse("suspension distance", m);
  suspensionDistance_ = m;
}
void WheelCollider::setForceAppPointDistance(float m) {
  if (!std::isfinite(m)) return (void)refuse("force application point distance", m);
  forceAppPointDistance_ = m;
}
void WheelCollider::setForwardFriction(float mu) {
  if (!nonNegative(mu)) return (void)refuse("forward friction", mu);
  forwardFriction_ = mu;
}
void WheelCollider::setSidewaysFriction(float mu) {
  if (!nonNegative(mu)) return (void)refuse("sideways friction", mu);
  sidewaysFriction_ = mu;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!state_.grounded) {
    hit = WheelHit{};
    return false;
  }
  hit = state_.hit;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  // Until the first solve there is no suspension length or steering to apply, so this gives the
  // bare mount point and the object's own rotation.
  if (!state_.posed) {
    position = transform().position() + transform().rotation() * center_;
    rotation = transform().rotation();
    return;
  }
  position = state_.wheelCenter;
  // The spin is multiplied on the right, so it turns about the axle of the already steered wheel.
  rotation = state_.wheelRotation * glm::angleAxis(state_.spinAngle, kRight);
}

// Radians per second to turns per minute: a spin of 10 gives about 95.5.
float WheelCollider::rpm() const { return state_.spin * 60.0f / (2.0f * 3.14159265f); }

Rigidbody* WheelCollider::attachedRigidbody() const {
  // Asked for every frame by the vehicle code; the answer changes only with the hierarchy.
  const uint64_t version = engine().componentsVersion();
  // A null result is cached too, so a wheel with no body above it does not search again until the
  // version changes.
  if (version != bodySeen_) {
    bodyAbove_ = physics_detail::findBodyAbove(gameObject());
    bodySeen_ = version;
  }
  return bodyAbove_;
}

}  // namespace bp

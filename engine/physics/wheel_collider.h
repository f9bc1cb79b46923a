#pragma once
// A wheel: a ray-cast suspension and tyre on a child object of a vehicle's rigid body.
//
// Our own suspension over Bullet bodies rather than Bullet's raycast vehicle (whose ray keeps no
// record of what it hit, stops at triggers, scales the spring with the whole chassis mass and caps
// it, and turns brake torque into a per-step impulse that fights the engine and lets a braked car
// creep down a slope). Each fixed step, before Bullet steps, every wheel:
//
//  1. casts a ray from its mount (the object's position + center) down its up axis, over
//     suspensionDistance + radius, ignoring triggers and its own body;
//  2. pushes the body up at the force application point with
//        F = sprungMass · |g| + spring · (compression − targetPosition · suspensionDistance)
//            + damper · (compression speed),  never below 0,
//     so at rest the wheel sits at its target position whatever the mass (0 = fully extended,
//     1 = fully compressed); a hard stop keeps it from passing full compression;
//  3. solves the tyre together with the other wheels of the body: the wheel has its own spin ω
//     (rad/s, positive rolling forward; inertia ½ · mass · radius²), driven by motorTorque and held
//     by brakeTorque (both N·m; the brake is a torque limit on keeping the wheel from turning, so it
//     works with the motor on, and holds the car still on a slope), and the ground pushes it to
//     roll without slipping (longitudinal) and not to slide (sideways), within the friction
//     ellipse |F| <= friction · F_suspension. Gravity over the step is part of the problem, so a
//     braked car on a slope does not creep.
//
// Slips (after the solve), with v_f and v_s the ground-relative velocity of the contact along the
// wheel's forward and sideways (right) directions, r the radius, ε = 1 m/s:
//    forwardSlip  = (ω · r − v_f) / max(|v_f|, ε)   positive: the wheel spins faster than the
//                                                   ground passes (wheel spin); negative: braking
//                                                   or locked while moving
//    sidewaysSlip = v_s / max(|v_f|, ε)              positive: the contact slides to the right
// Steer angle in degrees: positive turns right, negative left. Torques are clamped internally to
// 1e7 N·m, so 3.4028235e38 (a "locked" brake) never produces an infinity.

#include <array>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace bp {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct JointSpring {
  float spring = 35000.0f;       // N/m
  float damper = 4500.0f;        // N·s/m
  float targetPosition = 0.5f;  // 0 (fully extended) to 1 (fully compressed)
};

template <>
struct FieldCodec<JointSpring> {
  static void read(const nlohmann::json& j, JointSpring& out, LoadContext& ctx);
};

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};  // zero when the wheel is in the air
  Vec3 forwardDir{0};
  Vec3 sidewaysDir{0};
  float force = 0;  // suspension force, N
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
  BP_COMPONENT(WheelCollider)
 public:
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees);
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float nm);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float nm);  // negative values are taken as 0

  float radius() const { return radius_; }
  void setRadius(float r);
  float mass() const { return mass_; }
  void setMass(float kg);
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  const JointSpring& suspensionSpring() const { return spring_; }
  void setSuspensionSpring(const JointSpring& s);
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float m);
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void setForceAppPointDistance(float m);
  float forwardFriction() const { return forwardFriction_; }
  float sidewaysFriction() const { return sidewaysFriction_; }
  void setForwardFriction(float mu);
  void setSidewaysFriction(float mu);
  float wheelDampingRate() const { return wheelDampingRate_; }

  // The share of the body's mass this wheel carries (kg), from the wheels' positions around the
  // centre of mass; 0 until the first step.
  float sprungMass() const { return state_.sprungMass; }
  bool isGrounded() const { return state_.grounded; }
  // The ground contact; false (and a zeroed hit) while the wheel is in the air.
  bool getGroundHit(WheelHit& hit) const;
  // Pose of the visual wheel: centre at the current suspension length, steered and spun.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  float rpm() const;
  // Compression from full extension, m (0 .. suspensionDistance).
  float compression() const { return state_.compression; }
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder& t) {
    t.field("radius", &WheelCollider::radius_)
        .field("mass", &WheelCollider::mass_)
        .field("center", &WheelCollider::center_)
        .field("suspensionSpring", &WheelCollider::spring_)
        .field("suspensionDistance", &WheelCollider::suspensionDistance_)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance_)
        .field("forwardFriction", &WheelCollider::forwardFriction_)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction_)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate_)
        .field("steerAngle", &WheelCollider::steerAngle_)
        .field("motorTorque", &WheelCollider::motorTorque_)
        .field("brakeTorque", &WheelCollider::brakeTorque_);
  }

  // --- physics internals: written by the wheel solver each step ---
  struct State {
    bool grounded = false;
    WheelHit hit;
    float spin = 0;       // ω, rad/s
    float spinAngle = 0;  // radians, for the visual wheel
    float compression = 0;
    float sprungMass = 0;
    Vec3 wheelCenter{0};  // world
    Quat wheelRotation{1, 0, 0, 0};  // world, steered, not spun
    bool posed = false;
    float steerTurnFor = NAN;  // the steer angle steerTurn is for
    Quat steerTurn{1, 0, 0, 0};
  };
  State& state() { return state_; }
  const State& state() const { return state_; }

 private:
  friend class PhysicsWorld;
  bool refuse(const char* what, float value) const;
  void validate();

  float steerAngle_ = 0;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  Vec3 center_{0, 0, 0};
  JointSpring spring_;
  float suspensionDistance_ = 0.3f;
  float forceAppPointDistance_ = 0.0f;
  float forwardFriction_ = 1.0f;
  float sidewaysFriction_ = 1.0f;
  float wheelDampingRate_ = 0.25f;  // N·m·s of drag on the spin
  State state_;
  PhysicsWorld* world_ = nullptr;
  // attachedRigidbody() as found at this Engine::componentsVersion.
  mutable Rigidbody* bodyAbove_ = nullptr;
  mutable uint64_t bodySeen_ = ~uint64_t{0};
};

}  // namespace bp

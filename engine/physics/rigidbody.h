#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under forces.
//
// Units: kg, m, s; velocities in m/s, angular velocities in rad/s (world space), forces in N,
// torques in N·m. After each step the body writes its pose to its transform; moving the transform
// from game code teleports the body there (a kinematic body is moved only that way, and pushes
// dynamic bodies it meets). Bad values (a mass that is not positive, a NaN or infinite velocity,
// force or torque) are refused with a log line naming the object; the previous value stays.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace bp {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
}

enum class ForceMode {
  Force,           // N, spread over the step (scaled by the step and the mass)
  Acceleration,    // m/s², spread over the step, whatever the mass
  Impulse,         // N·s, at once (scaled by the mass)
  VelocityChange,  // m/s, at once, whatever the mass
};

// Smooths the transform between fixed steps (the body itself is unaffected).
enum class RigidbodyInterpolation { None, Interpolate };
template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr std::array<std::string_view, 2> names{"None", "Interpolate"};
};

// Bits of Rigidbody::constraints(); axes are world axes.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

// An optional vector field: absent in the scene file means "not set".
template <>
struct FieldCodec<std::optional<Vec3>> {
  static void read(const nlohmann::json& j, std::optional<Vec3>& out, LoadContext& ctx);
};

class Rigidbody : public Component {
  BP_COMPONENT(Rigidbody)
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  float drag() const { return drag_; }  // 1/s: v shrinks by 1 / (1 + drag · dt) each step
  float angularDrag() const { return angularDrag_; }
  void setDrag(float d);
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);

  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  int constraints() const { return constraints_; }
  void setConstraints(int bits);
  bool freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
  }
  void setFreezeRotation(bool on);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  // Bodies that carry wheels never sleep; others may, and wake when touched or pushed.
  bool neverSleep() const { return neverSleep_; }
  void setNeverSleep(bool on);
  bool isSleeping() const;
  void wakeUp();

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Velocity of the body at a world point (linear plus rotation).
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  // Centre of mass in the object's own space (unscaled). Unless set, it is the volume-weighted
  // centre of the body's colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // The pose the simulation holds (the transform may be interpolated).
  Vec3 position() const;
  Quat rotation() const;

  // Forces and torques act in the next step and are then cleared.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("constraints", &Rigidbody::constraints_)
        .field("freezeRotation", &Rigidbody::freezeRotationField_)
        .field("interpolation", &Rigidbody::interpolation_)
        .field("neverSleep", &Rigidbody::neverSleep_)
        .field("centerOfMass", &Rigidbody::centerOfMass_)
        .field("velocity", &Rigidbody::initialVelocity_)
        .field("angularVelocity", &Rigidbody::initialAngularVelocity_);
  }

  // --- physics internals ---
  physics_detail::BodySlot* slot() const { return slot_; }
  void setSlot(physics_detail::BodySlot* s) { slot_ = s; }
  const std::optional<Vec3>& customCenterOfMass() const { return centerOfMass_; }

 private:
  friend class PhysicsWorld;
  bool checkVector(const Vec3& v, const char* what) const;
  void refuse(const std::string& what) const;
  void markDirty();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  bool freezeRotationField_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  bool neverSleep_ = false;
  std::optional<Vec3> centerOfMass_;
  Vec3 initialVelocity_{0};
  Vec3 initialAngularVelocity_{0};
  // Kept while the body is not in a world.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  physics_detail::BodySlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace bp

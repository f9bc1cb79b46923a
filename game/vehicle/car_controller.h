#pragma once
// The drive model of every drivable vehicle: turns the four numbers of Move() into steer angles,
// wheel torques and direct changes of the body's velocity; keeps the visual wheels and the cabin
// steering wheel on the physics; shifts gears and works out the engine revs for CarAudio.
//
// Move() is called once per rendered frame by CarInput. Torques and steer angles are state on the
// wheels, so they act the same at any frame rate. What changes the body directly (steer helper,
// speed cap, downforce) and the traction-control budget run once per physics step instead, with
// the inputs of the latest Move, so a vehicle accelerates and turns alike at 30 and at 60 frames
// a second. They run only while Move is being called (a garage vehicle is never driven).

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Rigidbody;
class WheelCollider;
class SceneObject;
class Light;
class AudioSource;
}  // namespace bp

enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
enum class SpeedType { MPH = 0, KPH = 1 };

template <>
struct bp::EnumNames<CarDriveType> {
  static constexpr std::array<std::string_view, 3> names{"FrontWheelDrive", "RearWheelDrive",
                                                         "FourWheelDrive"};
};
template <>
struct bp::EnumNames<SpeedType> {
  static constexpr std::array<std::string_view, 2> names{"MPH", "KPH"};
};

class CarAudio;

class CarController : public bp::Component {
  BP_COMPONENT(CarController)
 public:
  static constexpr float kMphPerMs = 2.23693629f;
  static constexpr float kKphPerMs = 3.6f;
  // The steer limit shrinks with speed; below this it would soon turn negative and invert the
  // steering, so it stops here (degrees).
  static constexpr float kMinSteerAngle = 5.0f;
  // Traction control moves the torque budget by 10 per driven wheel per 1/60 s.
  static constexpr float kTractionRate = 600.0f;
  static constexpr float kLockedBrake = std::numeric_limits<float>::max();
  static constexpr float kHoldBrake = 10000.0f;

  bool canControll = true;
  CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
  std::vector<bp::Ref<bp::WheelCollider>> Wheel_Colliders = std::vector<bp::Ref<bp::WheelCollider>>(4);
  std::vector<bp::Ref<bp::SceneObject>> Wheel_Transforms = std::vector<bp::Ref<bp::SceneObject>>(4);
  bp::Ref<bp::SceneObject> CentreOfMass;
  float MaximumSteerAngle = 0;  // state
  float MaxSteerInput = 25;
  float m_SteerHelper = 0;
  float EngineTorque = 1400;
  float ReverseTorque = 140;
  float HandbrakeTorque = 140;
  float m_Downforce = 100;
  SpeedType m_SpeedType = SpeedType::MPH;
  float m_Topspeed = 200;
  // Reverse has a top speed of its own, in the same unit: reverse torque stops at it and the
  // backward speed is capped there (about 20 km/h for cars, 12 km/h for buses and trucks in the
  // tuning table). Without it a car would reverse up to m_Topspeed, and a trailer jack-knife.
  float m_ReverseTopspeed = 12;
  static int NoOfGears;
  float GearShiftDelay = 0.3f;
  float m_RevRangeBoundary = 1.0f;  // not an editor field
  float m_SlipLimit = 0;
  float m_BrakeTorque = 0;
  std::vector<bp::Ref<bp::Light>> backLights;
  std::vector<bp::Ref<bp::Light>> reverseLights;  // on while the reverse gear is in (CarInput)
  bp::Ref<bp::SceneObject> SteeringWheelTransform;
  std::vector<float> gearRatio;
  std::string GarageSceneName = "Garage_";
  bp::Ref<bp::SceneObject> helper;
  bp::Ref<bp::SceneObject> nightLights;

  // State.
  float m_SteerAngle = 0;
  int m_GearNum = 0;
  float m_GearFactor = 0;
  float m_OldRotation = 0;
  float m_CurrentTorque = 0;
  bp::Ref<bp::Rigidbody> m_Rigidbody;
  bp::Ref<bp::AudioSource> reverseAlram;  // copied from CarAudio at start
  bp::Ref<CarAudio> audioCar;

  float Revs() const { return revs_; }
  // Miles per hour, whatever m_SpeedType says.
  float CurrentSpeed() const;
  // Speed as a share of m_Topspeed, both in the unit of m_SpeedType.
  float topSpeedShare() const;
  // Speed backwards along the vehicle's heading, in the unit of m_SpeedType (negative forwards).
  float backwardSpeed() const;

  // The only driving entry: steering -1..1, accel 0..1, footbrake -1..0 (negative: reverse),
  // handbrake 0..1.
  void Move(float steering, float accel, float footbrake, float handbrake);
  // Bends the velocity by a share of the yaw change since the last pass (skipped with a wheel in
  // the air). Runs every physics step while driven; public for tests.
  void SteerHelper();

  void start() override;
  void update() override;
  void fixedUpdate() override;

  static void describe(bp::TypeBuilder& t);

 private:
  void ApplyDrive(float accel, float footbrake);
  void applyWheelTorques();
  void CapSpeed();
  void AddDownForce();
  void CalculateRevs();
  void TractionControl(float dt);
  void adjustTorque(float forwardSlip, float amount);
  bp::Task GearChanging();
  void setEngineVolume(float v);
  bool beingDriven() const;
  float gearRatioNow() const;

  float revs_ = 0;
  // Inputs of the latest Move, after clamping; reused by the per-step passes.
  float accel_ = 0;
  float footbrake_ = 0;
  float handbrake_ = 0;
  uint64_t lastMoveFrame_ = 0;
  bool moved_ = false;
  bp::Quat steeringRest_{1, 0, 0, 0};  // the steering wheel's raked pose, straight ahead
  bool steeringRestKnown_ = false;
};

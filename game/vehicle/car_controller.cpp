/*
 * Turns the inputs of Move() into steer angles, wheel torques and velocity changes, and derives
 * gears and revs from the resulting speed. Move() stores its clamped inputs each frame, and
 * fixedUpdate() reuses them in every physics step while Move() is recent; both go through
 * applyWheelTorques() and CapSpeed(). GearChanging() runs beside them as an endless task and is
 * the one place that shifts m_GearNum, which selects the torque ratio and the rev band. start()
 * has to come first, since it finds the body and fills the torque budget.
 */
#include "game/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_audio.h"
#include "game/vehicle/wheel_visuals.h"

using namespace bp;

// Shared by all vehicles. Five gears split the top speed into bands of 0.2 each, and gearRatio
// needs an entry per gear to give thrust in it.
int CarController::NoOfGears = 5;

void CarController::describe(TypeBuilder& t) {
  t.field("canControll", &CarController::canControll)
      .field("m_CarDriveType", &CarController::m_CarDriveType)
      .field("Wheel_Colliders", &CarController::Wheel_Colliders)
      .field("Wheel_Transforms", &CarController::Wheel_Transforms)
      .field("CentreOfMass", &CarController::CentreOfMass)
      .field("MaxSteerInput", &CarController::MaxSteerInput)
      .field("m_SteerHelper", &CarController::m_SteerHelper)
      .field("EngineTorque", &CarController::EngineTorque)
      .field("ReverseTorque", &CarController::ReverseTorque)
      .field("HandbrakeTorque", &CarController::HandbrakeTorque)
      .field("m_Downforce", &CarController::m_Downforce)
      .field("m_SpeedType", &CarController::m_SpeedType)
      .field("m_Topspeed", &CarController::m_Topspeed)
      .field("m_ReverseTopspeed", &CarController::m_ReverseTopspeed)
      .field("GearShiftDelay", &CarController::GearShiftDelay)
      .field("m_SlipLimit", &CarController::m_SlipLimit)
      .field("m_BrakeTorque", &CarController::m_BrakeTorque)
      .field("backLights", &CarController::backLights)
      .field("reverseLights", &CarController::reverseLights)
      .field("SteeringWheelTransform", &CarController::SteeringWheelTransform)
      .field("gearRatio", &CarController::gearRatio)
      .field("GarageSceneName", &CarController::GarageSceneName)
      .field("helper", &CarController::helper)
      .field("nightLights", &CarController::nightLights);
}

float CarController::CurrentSpeed() const {
  Rigidbody* body = m_Rigidbody.get();
  return body ? glm::length(body->velocity()) * kMphPerMs : 0.0f;
}

// Gears and revs compare the speed with m_Topspeed in its own unit (CurrentSpeed is always mph,
// which would leave a km/h vehicle short of its top gear).
float CarController::topSpeedShare() const {
  Rigidbody* body = m_Rigidbody.get();
  // Keeps a top speed of zero out of the division. With KPH and a top speed of 120, 10 m/s is 36
  // km/h and gives 0.3.
  if (!body || m_Topspeed <= 0) return 0.0f;
  const float f = m_SpeedType == SpeedType::MPH ? kMphPerMs : kKphPerMs;
  return std::abs(glm::length(body->velocity()) * f / m_Topspeed);
}

void CarController::start() {
  // The saved setting is applied first, so that the garage branch below can still switch the
  // lights off.
  if (SceneObject* lights = nightLights.get()) {
    Store* store = engine().service<Store>();
    lights->setActive(keys::isYes(keys::get(store, keys::NightMode)));
  }

  audioCar = gameObject().getComponent<CarAudio>();
  if (CarAudio* audio = audioCar.get(); audio && audio->reverseAlarm) {
    reverseAlram = audio->reverseAlarm;
  } else if (engine().scenes().activeSceneName().find("Bus") != std::string::npos) {
    debugLog("Please add reverse alarm audio source on CarAudio component");
  }
  if (!audioCar) debugLog("CarController on '" + gameObject().name() + "' needs a CarAudio");

  const std::string& sceneName = engine().scenes().activeSceneName();
  const bool garage = sceneName.find("Garage") != std::string::npos;
  if (garage) canControll = false;
  if (garage || sceneName == GarageSceneName) {
    if (CarAudio* audio = audioCar.get()) audio->setEnabled(false);
    if (SceneObject* h = helper.get()) h->setActive(false);
    if (SceneObject* n = nightLights.get()) n->setActive(false);
  }

  m_Rigidbody = gameObject().getComponent<Rigidbody>();
  if (!Wheel_Colliders.empty() && Wheel_Colliders[0])
    if (Rigidbody* b = Wheel_Colliders[0]->attachedRigidbody()) b->setCenterOfMass(Vec3{0});
  if (Rigidbody* body = m_Rigidbody.get(); body && CentreOfMass)
    body->setCenterOfMass(CentreOfMass->transform().localPosition());

  // Replaces whatever value the field was given. Move() clamps the handbrake to 1, so multiplying
  // this largest float by it cannot overflow.
  HandbrakeTorque = kLockedBrake;
  // ApplyDrive() multiplies by this budget. It is 0 until set here, and the vehicle would have to
  // wait for traction control to build it up.
  m_CurrentTorque = EngineTorque;
  if (static_cast<int>(gearRatio.size()) < NoOfGears)
    debugLog("CarController on '" + gameObject().name() + "': gearRatio needs " +
             std::to_string(NoOfGears) + " entries");
  startTask(GearChanging());
}

void CarController::update() {
  WheelCollider* front = Wheel_Colliders.empty() ? nullptr : Wheel_Colliders[0].get();
  // The wheel turns about its own column (its local Z), so the rake it was placed with stays.
  if (SceneObject* sw = SteeringWheelTransform.get(); sw && front) {
    // The rest pose is taken before the first turn. Reading it again later would take a turned
    // pose as rest, and the rotation would add up frame after frame.
    if (!steeringRestKnown_) {
      steeringRest_ = sw->transform().localRotation();
      steeringRestKnown_ = true;
    }
    sw->transform().setLocalRotation(steeringRest_ * angleAxis(-6.0f * front->steerAngle(), kForward));
  }
  syncWheelVisuals(Wheel_Colliders, Wheel_Transforms);
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
  // The hold brake needs no release of its own: once control is back, ApplyDrive() rewrites the
  // brake torque of every wheel.
  if (!canControll) {
    for (size_t i = 0; i < 4 && i < Wheel_Colliders.size(); ++i)
      if (WheelCollider* w = Wheel_Colliders[i].get()) {
        w->setMotorTorque(0);
        w->setBrakeTorque(kHoldBrake);
      }
    return;
  }
  steering = std::clamp(steering, -1.0f, 1.0f);
  accel_ = std::clamp(accel, 0.0f, 1.0f);
  footbrake_ = footbrake == 0.0f ? 0.0f : -std::clamp(footbrake, -1.0f, 0.0f);
  handbrake_ = std::clamp(handbrake, 0.0f, 1.0f);

  // The limit loses one degree per 3 mph: with MaxSteerInput at 25, 30 mph leaves 15 degrees, and
  // from 60 mph on it stays at 5. A MaxSteerInput below 5 is kept as it is.
  MaximumSteerAngle =
      std::max(MaxSteerInput - CurrentSpeed() / 3.0f, std::min(kMinSteerAngle, MaxSteerInput));
  m_SteerAngle = steering * MaximumSteerAngle;
  for (size_t i = 0; i < 2 && i < Wheel_Colliders.size(); ++i)
    if (WheelCollider* w = Wheel_Colliders[i].get()) w->setSteerAngle(m_SteerAngle);

  applyWheelTorques();
  CapSpeed();
  CalculateRevs();
  lastMoveFrame_ = time().frameCount();
  moved_ = true;
}

// moved_ covers the first frames, when lastMoveFrame_ is still 0 and the difference alone would
// pass for a recent Move().
bool CarController::beingDriven() const {
  // Move runs in the frame's update, the physics steps before it: a Move in the previous frame
  // means the vehicle is still being driven.
  return moved_ && canControll && time().frameCount() - lastMoveFrame_ <= 1;
}

void CarController::fixedUpdate() {
  if (!beingDriven()) return;
  SteerHelper();
  // Changes m_CurrentTorque, so it has to precede applyWheelTorques() for the new budget to reach
  // the wheels in this step.
  TractionControl(time().fixedDeltaTime());
  applyWheelTorques();
  CapSpeed();
  AddDownForce();
}

void CarController::SteerHelper() {
  for (auto& ref : Wheel_Colliders) {
    WheelCollider* w = ref.get();
    if (!w) continue;
    WheelHit hit;
    w->getGroundHit(hit);
    if (hit.normal == Vec3{0}) return;  // a wheel in the air: no grip to turn the velocity with
  }
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const float yaw = quatHeading(body->rotation());
  // Deliberately not wrapped: a jump across 0/360 bends nothing.
  if (std::abs(m_OldRotation - yaw) < 10.0f) {
    const float turn = (yaw - m_OldRotation) * std::clamp(m_SteerHelper, 0.0f, 1.0f);
    body->setVelocity(angleAxis(turn, kUp) * body->velocity());
  }
  // Recorded even when the bend was skipped, so a large jump costs a single pass. A wheel in the
  // air returns earlier and keeps the old yaw, so the first pass after landing compares with the
  // heading before take-off.
  m_OldRotation = yaw;
}

float CarController::gearRatioNow() const {
  if (m_GearNum < 0 || m_GearNum >= static_cast<int>(gearRatio.size())) return 0.0f;
  return gearRatio[static_cast<size_t>(m_GearNum)];
}

// The handbrake goes last because ApplyDrive() writes the brake torque of every wheel and would
// wipe it out. That same write frees the rear wheels once handbrake_ is back at 0.
void CarController::applyWheelTorques() {
  ApplyDrive(accel_, footbrake_);
  if (handbrake_ > 0.0f)
    for (size_t i = 2; i < 4 && i < Wheel_Colliders.size(); ++i)
      if (WheelCollider* w = Wheel_Colliders[i].get()) w->setBrakeTorque(handbrake_ * HandbrakeTorque);
}

void CarController::ApplyDrive(float accel, float footbrake) {
  const float g = gearRatioNow();
  const size_t count = Wheel_Colliders.size();
  auto driven = [&](size_t i) {
    switch (m_CarDriveType) {
      case CarDriveType::FourWheelDrive: return true;
      case CarDriveType::FrontWheelDrive: return i == 0 || i == 1;
      case CarDriveType::RearWheelDrive: return i == 2 || i == 3;
    }
    return false;
  };
  // The shares of the driven wheels add up to 1 on four wheels. With a budget of 1400, full accel
  // and a gear ratio of 2, four-wheel drive gives each wheel 700 and two-wheel drive 1400.
  const float share = m_CarDriveType == CarDriveType::FourWheelDrive ? 0.25f : 0.5f;
  const float thrust = m_CurrentTorque * share * accel * g;
  // At the reverse top speed the reverse torque lets go.
  const bool reverseFlatOut = backwardSpeed() >= m_ReverseTopspeed;
  for (size_t i = 0; i < count; ++i) {
    WheelCollider* w = Wheel_Colliders[i].get();
    if (!w) continue;
    if (footbrake > 0.0f) {
      // Reverse drives every wheel, whatever the drive type, and ignores the gear.
      w->setBrakeTorque(0);
      w->setMotorTorque(reverseFlatOut ? 0.0f : -ReverseTorque * footbrake);
      continue;
    }
    // A wheel that is not driven keeps no torque from an earlier reverse.
    w->setMotorTorque(accel == 0.0f || !driven(i) ? 0.0f : thrust);
    w->setBrakeTorque(m_BrakeTorque * footbrake);
  }
}

void CarController::CapSpeed() {
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const Vec3 v = body->velocity();
  const float speed = glm::length(v);
  const float f = m_SpeedType == SpeedType::MPH ? kMphPerMs : kKphPerMs;
  if (speed * f > m_Topspeed) body->setVelocity(v / speed * (m_Topspeed / f));
  // Backwards, the reverse top speed is the cap.
  if (footbrake_ > 0.0f && m_ReverseTopspeed >= 0.0f && backwardSpeed() > m_ReverseTopspeed) {
    // Read again because the first cap may have changed it. Its length is not 0 here, since the
    // backward speed exceeds a limit of at least 0.
    const Vec3 now = body->velocity();
    body->setVelocity(now / glm::length(now) * (m_ReverseTopspeed / f));
  }
}

float CarController::backwardSpeed() const {
  Rigidbody* body = m_Rigidbody.get();
  if (!body) return 0.0f;
  const float f = m_SpeedType == SpeedType::MPH ? kMphPerMs : kKphPerMs;
  return -glm::dot(body->velocity(), transform().forward()) * f;
}

void CarController::AddDownForce() {
  if (Wheel_Colliders.empty() || !Wheel_Colliders[0]) return;
  Rigidbody* body = Wheel_Colliders[0]->attachedRigidbody();
  if (!body) return;
  // Acts along the body's own down axis and grows with speed: m_Downforce at 100 and 20 m/s give
  // 2000.
  body->addForce(-transform().up() * m_Downforce * glm::length(body->velocity()));
}

void CarController::CalculateRevs() {
  const float n = static_cast<float>(NoOfGears);
  const float band = 1.0f / n;
  const float ratio = topSpeedShare();
  const float lo = band * static_cast<float>(m_GearNum);
  // Position within the current gear's band: in gear 1 of 5, a ratio of 0.3 lies halfway between
  // 0.2 and 0.4, so the target is 0.5.
  const float target = clamp01((ratio - lo) / band);
  // Exponential smoothing at rate 5/s: the same curve at any frame rate.
  m_GearFactor = lerp(m_GearFactor, target, 1.0f - std::exp(-5.0f * time().deltaTime()));
  const float gear = static_cast<float>(m_GearNum) / n;
  // With m_RevRangeBoundary at 1, gear 1 of 5 revs from 0.36 to 1, so a factor of 0.5 gives 0.68.
  // Higher gears start from higher revs.
  const float low = m_RevRangeBoundary * (1.0f - (1.0f - gear) * (1.0f - gear));
  const float high = gear + m_RevRangeBoundary * (1.0f - gear);
  revs_ = (1.0f - m_GearFactor) * low + m_GearFactor * high;
}

void CarController::adjustTorque(float forwardSlip, float amount) {
  // Once below zero the budget is raised again even while the wheel slips, so it undershoots by at
  // most one amount.
  if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0)
    m_CurrentTorque -= amount;
  else
    m_CurrentTorque = std::min(m_CurrentTorque + amount, EngineTorque);
}

// The budget is one number for the whole vehicle, and each driven wheel moves it in turn: a step
// of 0.02 s makes the amount 12, so four slipping wheels take off 48.
void CarController::TractionControl(float dt) {
  const float amount = kTractionRate * dt;
  auto wheel = [&](size_t i) {
    if (i >= Wheel_Colliders.size() || !Wheel_Colliders[i]) return;
    WheelHit hit;
    Wheel_Colliders[i]->getGroundHit(hit);
    adjustTorque(hit.forwardSlip, amount);
  };
  switch (m_CarDriveType) {
    case CarDriveType::FourWheelDrive:
      for (size_t i = 0; i < Wheel_Colliders.size(); ++i) wheel(i);
      break;
    case CarDriveType::FrontWheelDrive:
      wheel(0);
      wheel(1);
      break;
    case CarDriveType::RearWheelDrive:
      wheel(2);
      wheel(3);
      break;
  }
}

void CarController::setEngineVolume(float v) {
  if (CarAudio* audio = audioCar.get())
    if (AudioSource* source = audio->audioSource.get()) source->volume = v;
}

// Each pass shifts by one gear at most: gear 1 of 5 goes up above 0.4 of the top speed and down
// below 0.2. The number changes only after the inner wait, so the old ratio and rev band stay in
// force while the engine volume is lowered.
Task CarController::GearChanging() {
  while (true) {
    co_await WaitForSeconds{0.3f};
    const float f = topSpeedShare();
    const float n = static_cast<float>(NoOfGears);
    const float up = static_cast<float>(m_GearNum + 1) / n;
    const float down = static_cast<float>(m_GearNum) / n;
    if (m_GearNum >= 1 && f < down) {
      setEngineVolume(0.7f);
      co_await WaitForNextFrame{};
      setEngineVolume(1.0f);
      --m_GearNum;
    } else if (f > up && m_GearNum < NoOfGears - 1) {
      setEngineVolume(0.3f);
      co_await WaitForSeconds{GearShiftDelay};
      setEngineVolume(1.0f);
      ++m_GearNum;
    }
  }
}

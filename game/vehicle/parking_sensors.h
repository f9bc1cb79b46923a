#pragma once
// Parking sensors: how far the nearest thing is in front of and behind the vehicle, in four
// zones across each bumper (left corner, left, right, right corner), and a beep for the bumper
// the vehicle is moving towards that repeats faster as the gap closes and holds under 30 cm. The
// front beeps higher than the rear. SensorStrip (sensor_strip.h) shows the zones on the HUD.
//
// The gaps are line casts from just inside each bumper at sensor height, against everything solid
// (static colliders, parked cars, props) but triggers and the vehicle (and its trailer) itself.
// A tractor's rear sensors sit on the back of its trailer. The sensors rest, silent, when
// "ParkingSensors" is off, above `slowerThan`, while the game is frozen (pause, a result panel)
// and once the vehicle is frozen at the end of a level.

#include <array>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/vehicle/vehicle_shape.h"

class CarController;

class ParkingSensors : public bp::Component {
  BP_COMPONENT(ParkingSensors)
 public:
  enum Bumper { Front = 0, Rear = 1 };
  enum class Zone { Clear, Green, Amber, Red };
  static constexpr int kZones = 4;
  static constexpr float kClear = std::numeric_limits<float>::infinity();
  // Closer than this the beep is one held tone (m).
  static constexpr float kContinuous = 0.3f;

  bp::Ref<bp::SceneObject> vehicle;  // empty: the vehicle tagged "Player"
  float range = 2.0f;        // m: anything further is clear
  float amberBelow = 1.0f;   // m
  float redBelow = 0.5f;     // m
  float sensorHeight = 0.45f;  // m above the ground
  float slowerThan = 15;     // km/h
  float longestInterval = 0.8f;   // s between beeps at the edge of the range
  float shortestInterval = 0.12f;  // s between beeps just outside kContinuous
  float volume = 0.7f;
  ClipName frontClip{"sounds/sensor_front.wav", nullptr};
  ClipName rearClip{"sounds/sensor_rear.wav", nullptr};

  // Seconds from one beep to the next at this gap: 0 for the held tone, infinity when clear.
  float beepInterval(float gap) const;
  Zone zoneOf(float gap) const;

  // What the sensors last saw (m, kClear for nothing in range).
  float gap(Bumper b, int zone) const { return gaps_[b][static_cast<size_t>(zone)]; }
  float nearest(Bumper b) const;
  // Sensing now (switched on, a vehicle found, slow enough, not frozen).
  bool sensing() const { return sensing_; }
  // The bumper that beeps: the one the vehicle moves (or is geared) towards.
  Bumper beeping() const { return beeping_; }
  const SoundRef& source(Bumper b) const { return sources_[b]; }

  void start() override;
  void update() override;
  void onDisable() override;

  static void describe(bp::TypeBuilder& t);

 private:
  bool findVehicle();
  void sense();
  void beep(float dt);
  void silence();

  bp::Ref<CarController> car_;
  VehicleShape shape_;
  std::array<std::array<float, kZones>, 2> gaps_{};
  std::array<SoundRef, 2> sources_;
  std::array<float, 2> sinceBeep_{kClear, kClear};
  Bumper beeping_ = Front;
  bool sensing_ = false;
};

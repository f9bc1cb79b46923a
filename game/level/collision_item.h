#pragma once
// Obstacles. Each reports a hit by the player's vehicle (not a trailer, not another car) to the
// level manager, which counts it and decides the outcome (a plain obstacle's fourth counted hit
// or any parked car's touch loses); the obstacle then ignores hits for 3 s.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class ParkingManager;

class Obstacle : public bp::Component {
 public:
  static constexpr float kCooldown = 3.0f;

  bp::Ref<ParkingManager> triggerManager;
  bool CanCollid = false;  // cooling down: hits are ignored

  void start() override;

 protected:
  // The manager to report to when the contact is a hit that counts, else nullptr.
  ParkingManager* hitBy(const bp::Collision& collision) const;
  // After a counted hit: hits are ignored for 3 s.
  void startCooldown();

 private:
  void coolDown() { CanCollid = false; }
};

class CollisionItem : public Obstacle {
  BP_COMPONENT(CollisionItem)
 public:
  void onCollisionEnter(const bp::Collision& collision) override;
  static void describe(bp::TypeBuilder&) {}
};

class CollisionItemCar : public Obstacle {
  BP_COMPONENT(CollisionItemCar)
 public:
  std::vector<LightRef> AlarmLights;
  float AlarmDelay = 1;

  void onCollisionEnter(const bp::Collision& collision) override;
  // Blinks the alarm lights forever. Nothing starts it yet.
  bp::Task CarAlarm();

  static void describe(bp::TypeBuilder& t) {
    t.field("AlarmLights", &CollisionItemCar::AlarmLights).field("AlarmDelay", &CollisionItemCar::AlarmDelay);
  }
};

#pragma once
// Obstacles. Each counts a hit by the player's vehicle (not a trailer, not another car) on the
// level manager, sounds the alarm and then ignores hits for 3 s. A plain obstacle ends the level
// at the fourth counted hit; a parked car ends it at once.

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
  // Counts the hit if it is one; returns the manager it was counted on, else nullptr.
  ParkingManager* countHit(const bp::Collision& collision);
  virtual void playHitSounds(ParkingManager& m);

 private:
  void coolDown() { CanCollid = false; }
};

class CollisionItem : public Obstacle {
  BP_COMPONENT(CollisionItem)
 public:
  static constexpr int kHitsToLose = 4;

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

 protected:
  // The manager's alarm, then the car's own audio source.
  void playHitSounds(ParkingManager& m) override;
};

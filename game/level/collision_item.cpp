/*
 * Turns collisions with the player into reports to the ParkingManager found by tag at start.
 * hitBy() filters the contact, the manager's answer decides whether it counted, and only then does
 * the cooldown begin.
 */
#include "game/level/collision_item.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/level/parking_level.h"

void Obstacle::start() {
  if (bp::SceneObject* o = engine().findWithTag("Manager")) triggerManager = o->getComponent<ParkingManager>();
}

ParkingManager* Obstacle::hitBy(const bp::Collision& collision) const {
  if (CanCollid) return nullptr;
  if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return nullptr;
  return triggerManager.get();
}

void Obstacle::startCooldown() {
  CanCollid = true;
  invoke(&Obstacle::coolDown, kCooldown);
}

void CollisionItem::onCollisionEnter(const bp::Collision& collision) {
  if (ParkingManager* m = hitBy(collision); m && m->countHit()) startCooldown();
}

void CollisionItemCar::onCollisionEnter(const bp::Collision& collision) {
  ParkingManager* m = hitBy(collision);
  if (!m || !m->parkedCarTouched()) return;
  // The manager's alarm has sounded; the car's own follows.
  play(gameObject().getComponent<bp::AudioSource>());
  startCooldown();
}

bp::Task CollisionItemCar::CarAlarm() {
  while (true) {
    // Each pass flips the lights, so a full blink takes two delays: with AlarmDelay 1, one second
    // in each state.
    for (const LightRef& light : AlarmLights) toggleLight(light);
    co_await bp::WaitForSeconds{AlarmDelay};
  }
}

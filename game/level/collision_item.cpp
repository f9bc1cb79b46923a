#include "game/level/collision_item.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/level/parking_level.h"

void Obstacle::start() {
  if (bp::SceneObject* o = engine().findWithTag("Manager")) triggerManager = o->getComponent<ParkingManager>();
}

ParkingManager* Obstacle::countHit(const bp::Collision& collision) {
  if (CanCollid) return nullptr;
  if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return nullptr;
  ParkingManager* m = triggerManager.get();
  // No manager, or the level already ended: there is nothing to count on.
  if (!m || m->destroyPending()) return nullptr;
  ++m->CollisionCount;
  playHitSounds(*m);
  CanCollid = true;
  invoke(&Obstacle::coolDown, kCooldown);
  setText(m->CollistionCountText, std::to_string(m->CollisionCount));
  return m;
}

void Obstacle::playHitSounds(ParkingManager& m) { play(m.AlarmSound); }

void CollisionItem::onCollisionEnter(const bp::Collision& collision) {
  ParkingManager* m = countHit(collision);
  if (!m || m->CollisionCount < kHitsToLose) return;
  debugLog("level lost: too many hits");
  showObject(m->FailedMenu, true);
  showObject(m->Controller, false);
  freezePlayer(engine());
  destroy(*m);
}

void CollisionItemCar::onCollisionEnter(const bp::Collision& collision) {
  ParkingManager* m = countHit(collision);
  if (!m) return;
  // Touching a parked car loses at once; the controls stay and the vehicle is not frozen.
  debugLog("level lost: parked car hit");
  showObject(m->FailedMenu, true);
  destroy(*m);
}

void CollisionItemCar::playHitSounds(ParkingManager& m) {
  play(m.AlarmSound);
  play(gameObject().getComponent<bp::AudioSource>());
}

bp::Task CollisionItemCar::CarAlarm() {
  while (true) {
    for (const LightRef& light : AlarmLights) toggleLight(light);
    co_await bp::WaitForSeconds{AlarmDelay};
  }
}

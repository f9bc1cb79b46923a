/*
 * Passes trigger contacts on to the level manager as inside or outside, filtered by tag.
 */
#include "game/level/trigger_front_back.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/level/parking_level.h"

void TriggerFrontBack::mark(bp::Collider& other, bool inside) {
  ParkingManager* m = manager.get();
  if (!m) return;
  const bp::SceneObject& o = other.gameObject();
  if (triggerType == TriggerType::Front && o.compareTag("Front")) m->frontInBay(inside);
  if (triggerType == TriggerType::Back && o.compareTag("Back")) m->backInBay(inside);
}

// Stay events repeat true, so a corner cleared by one body leaving is set again by another still
// in it.
void ParkingTrigger::mark(bp::Collider& other, bool inside) {
  ParkingManager* m = tManager.get();
  const bp::SceneObject& o = other.gameObject();
  if (m && (o.compareTag("Player") || o.compareTag("Trailer"))) m->cornerHeld(tNum, inside);
}

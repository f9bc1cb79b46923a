#include "game/level/ai_bus.h"

#include "engine/physics/collider.h"
#include "game/common/engine_links.h"

// Colliders with another tag are ignored, so they neither set the flag nor freeze the bus.
void AIBus::onTriggerEnter(bp::Collider& other) {
  if (!other.gameObject().compareTag("complete")) return;
  AIReached = true;
  freezeBody(BusAI.get());
}

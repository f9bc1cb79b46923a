/*
 * Looks the player up afresh for each report, so a vehicle that appears or is swapped later is
 * picked up; without one, or without its Rigidbody, that report is skipped.
 */
#include "game/vehicle/speed_readout.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

using namespace bp;

void SpeedReadout::start() { invokeRepeating(&SpeedReadout::report, interval, interval); }

void SpeedReadout::report() {
  SceneObject* player = engine().findWithTag("Player");
  Rigidbody* body = player ? player->getComponent<Rigidbody>() : nullptr;
  if (!body) return;
  const Vec3 p = body->position();
  char line[128];
  // 3.6 turns m/s into km/h: 10 m/s prints 36.0.
  std::snprintf(line, sizeof line, "t %.1f s: %.1f km/h at z %.2f m", time().time(),
                glm::length(body->velocity()) * 3.6f, p.z);
  debugLog(line);
}

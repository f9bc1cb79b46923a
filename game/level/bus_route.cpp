#include "game/level/bus_route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

using namespace bp;

void BusRoute::start() {
  body_ = gameObject().getComponent<Rigidbody>();
  departure_ = time().time() + StartDelay;
  if (!body_) debugLog("BusRoute on '" + gameObject().name() + "' has no rigid body to drive");
}

void BusRoute::halt() {
  if (body_ && !body_->isKinematic()) {
    body_->setVelocity(Vec3(0));
    body_->setAngularVelocity(Vec3(0));
  }
}

void BusRoute::fixedUpdate() {
  if (!body_ || body_->isKinematic()) return;
  if (time().time() < departure_) return halt();
  const Vec3 here = body_->position();
  // skip the points already reached (and any that went missing)
  while (next_ < Route.size()) {
    SceneObject* p = Route[next_].get();
    if (!p) {
      ++next_;
      continue;
    }
    const Vec3 d = p->transform().position() - here;
    if (std::hypot(d.x, d.z) > ReachDistance) break;
    ++next_;
  }
  if (next_ >= Route.size()) return halt();
  const Vec3 to = Route[next_]->transform().position() - here;
  const Vec3 fwd = body_->rotation() * Vec3(0, 0, 1);
  // signed heading error about +Y, in degrees (positive turns right, towards +X)
  const float error = glm::degrees(std::atan2(fwd.z * to.x - fwd.x * to.z, fwd.x * to.x + fwd.z * to.z));
  const float turn = std::clamp(error * 4.0f, -TurnRate, TurnRate);  // closes the error in about 1/4 s
  body_->setAngularVelocity(Vec3(0, glm::radians(turn), 0));
  // ease off in tight turns, as a driver would
  const float pace = Speed * std::clamp(1.0f - std::abs(error) / 120.0f, 0.35f, 1.0f);
  body_->setVelocity(Vec3(fwd.x, 0, fwd.z) * pace);
}

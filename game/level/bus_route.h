#pragma once
// Drives a scenery bus (the AI bus of the city levels) along its route at a steady pace: each
// physics step it heads for the next route point and sets the body's velocity. It stops for good
// once its body is frozen (the AIBus at the "complete" goal makes it kinematic) or the route runs
// out. The body floats a hand's width above the road (no gravity, height and tilt locked), so no
// tyre model is needed for a vehicle that only has to be seen and avoided.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Rigidbody;
}

class BusRoute : public bp::Component {
  BP_COMPONENT(BusRoute)
 public:
  std::vector<bp::Ref<bp::SceneObject>> Route;  // points on the ground, in driving order
  float Speed = 5;          // m/s
  float TurnRate = 35;      // degrees per second at most
  float StartDelay = 0;     // seconds of game time before it sets off
  float ReachDistance = 2;  // a point within this many metres is passed

  void start() override;
  void fixedUpdate() override;

  // The route point it is heading for; Route.size() once the route is done.
  size_t nextPoint() const { return next_; }

  static void describe(bp::TypeBuilder& t) {
    t.field("Route", &BusRoute::Route)
        .field("Speed", &BusRoute::Speed)
        .field("TurnRate", &BusRoute::TurnRate)
        .field("StartDelay", &BusRoute::StartDelay)
        .field("ReachDistance", &BusRoute::ReachDistance);
  }

 private:
  void halt();

  bp::Rigidbody* body_ = nullptr;
  size_t next_ = 0;
  float departure_ = 0;
};

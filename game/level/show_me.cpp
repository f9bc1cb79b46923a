/*
 * Restarts the level with an autopilot driving, and counts the player's failures to decide when to
 * offer that. The request outlives the scene in static members: Watch sets them and reloads, then
 * begin in the new scene takes the request, switches the input off and creates the pilot. From
 * then on a non-null pilot_ marks a demonstration, and update drives it until the manager reports
 * the finish.
 */
#include "game/level/show_me.h"

#include "engine/core/engine.h"
#include "engine/physics/wheel_collider.h"
#include "game/common/engine_links.h"
#include "game/level/level_links.h"
#include "game/level/parking_level.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"

std::vector<Waypoint> ShowMeRoute::path(const CarController& car) const {
  std::vector<Waypoint> out;
  // A reverse list shorter than the points is allowed; the missing entries mean forward.
  for (size_t i = 0; i < points.size(); ++i)
    out.push_back({points[i].x, points[i].y, i < reverse.size() && reverse[i] != 0});
  float rearZ = 0;
  if (car.Wheel_Colliders.size() > 2 && car.Wheel_Colliders[2]) rearZ = car.Wheel_Colliders[2]->transform().localPosition().z;
  Waypoint stop = bayStopPoint(bay.x, bay.y, bay.z, bay.w, car.gameObject(), rearZ);
  // The route's own flag decides the last leg, whatever bayStopPoint returned.
  stop.reverse = finalReverse;
  out.push_back(stop);
  return out;
}

void ShowMe::forget() {
  pending_ = false;
  pendingVehicle_ = 0;
  failedLevel_.clear();
  failures_ = 0;
}

void ShowMe::start() {
  showObject(TurnPanel, false);
  showObject(FailOffer, false);
  startTask(begin());
}

bp::Task ShowMe::begin() {
  // The level, the vehicle and its input are in place once their own start sequences ran.
  co_await bp::WaitForSeconds{0.35f};
  bp::SceneObject* routeObject = engine().findWithTag("Route");
  route_ = routeObject ? routeObject->getComponent<ShowMeRoute>() : nullptr;
  bp::SceneObject* managerObject = engine().findWithTag("Manager");
  manager_ = managerObject ? managerObject->getComponent<ParkingLevel>() : nullptr;
  level_ = currentLevelName(engine());
  showObject(PauseButton, route_ && manager_);
  const bool asked = pending_;
  // Cleared before the checks below, so a level that cannot be shown does not pass the request on
  // to the next load. From here vehicleFor returns the chosen vehicle again.
  pending_ = false;
  if (!asked) co_return;
  bp::SceneObject* vehicle = engine().findWithTag("Player");
  CarController* car = vehicle ? vehicle->getComponent<CarController>() : nullptr;
  if (!route_ || !manager_ || !car || car->Wheel_Colliders.size() < 4) {
    debugLog("show me: this level has no way to show");
    co_return;
  }
  car_ = car;
  // ReplayRecorder reads this flag too and stops recording.
  manager_->demonstration = true;
  if (CarInput* input = Input.get()) input->setEnabled(false);
  showObject(Controls, false);
  pilot_ = std::make_unique<Autopilot>(*car, route_->path(*car), route_->vehicle >= 3);
  debugLog("show me: driving " + level_);
}

void ShowMe::update() {
  // A failure of the player's own drive counts towards the offer; the drive shown does not.
  const bool failed = FailPanel && FailPanel->activeSelf();
  // Counts only the moment the panel appears; failSeen_ keeps the frames it stays open from
  // counting again.
  if (failed && !failSeen_ && !pilot_) {
    if (failedLevel_ != level_) {
      failedLevel_ = level_;
      failures_ = 0;
    }
    ++failures_;
    // With the default of 2, the first failure leaves the offer hidden and the second shows it.
    showObject(FailOffer, route_ && failures_ >= FailuresBeforeOffer);
  }
  failSeen_ = failed;
  if (!pilot_) return;
  CarController* car = car_.get();
  ParkingLevel* manager = manager_.get();
  if (!car) return;
  if (manager && manager->FinisheD) {
    if (!shown_) {
      shown_ = true;
      showObject(TurnPanel, true);
    }
    return;
  }
  if (!pilot_->finished()) pilot_->drive();
  else car->Move(0, 0, 0, 1);
}

// The counter is shared by all levels, so it counts here only if the last failure was on this one.
int ShowMe::failures() const { return failedLevel_ == level_ ? failures_ : 0; }

void ShowMe::Watch() {
  ShowMeRoute* route = route_.get();
  if (!route) return;
  // The statics must be set before the reload, since this object's own members do not carry over.
  pending_ = true;
  pendingVehicle_ = route->vehicle;
  restartLevel();
}

void ShowMe::YourTurn() {
  pending_ = false;
  // The player starts the level afresh; earlier failures no longer call for the offer.
  failures_ = 0;
  restartLevel();
}

void ShowMe::restartLevel() {
  showObject(PausePanel, false);
  showObject(LoadingPanel, true);
  // Makes the reloaded level start at normal speed whatever the scale was.
  time().setTimeScale(1);
  reloadScene(engine());
}

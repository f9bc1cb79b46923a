#pragma once
// "Show me": the autopilot drives the level from its start into the bay while the player
// watches. The button reloads the level with a demonstration pending; in the new copy the
// driving controls are hidden and the player's input switched off, the level manager is told the
// drive earns nothing (no coins, no time, no unlock), and the drive ends on the win-like hold with
// "Your turn", which starts the level again for the player. The fail panel offers it after the
// second failure of the same level.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "game/level/autopilot.h"
#include "game/vehicle/car_input.h"

class CarController;
class ParkingLevel;

// The way through a level, written into each level by the scene generator: the waypoints and
// the bay, and the vehicle the level was laid out for.
class ShowMeRoute : public bp::Component {
  BP_COMPONENT(ShowMeRoute)
 public:
  int vehicle = 0;                // vehicle index ("car") the level is shown with
  std::vector<bp::Vec2> points;   // waypoints, x and z
  std::vector<int> reverse;       // 1 where the way to that point is driven backwards
  bp::Vec4 bay{0};                // the bay: x, z, yaw (degrees), length
  bool finalReverse = false;      // the last leg into the bay is driven backwards

  // The waypoints and then the stop point in the bay for `car` (a rear axle at its wheels 2, 3).
  std::vector<Waypoint> path(const CarController& car) const;

  static void describe(bp::TypeBuilder& t) {
    t.field("vehicle", &ShowMeRoute::vehicle)
        .field("points", &ShowMeRoute::points)
        .field("reverse", &ShowMeRoute::reverse)
        .field("bay", &ShowMeRoute::bay)
        .field("finalReverse", &ShowMeRoute::finalReverse);
  }
};

class ShowMe : public bp::Component {
  BP_COMPONENT(ShowMe)
 public:
  bp::Ref<bp::SceneObject> PauseButton;  // the pause panel's button; hidden where there is no route
  bp::Ref<bp::SceneObject> PausePanel;
  bp::Ref<bp::SceneObject> FailPanel;
  bp::Ref<bp::SceneObject> FailOffer;    // the fail panel's button, shown from the second failure
  bp::Ref<bp::SceneObject> TurnPanel;    // "Your turn", when the drive has ended
  bp::Ref<bp::SceneObject> Controls;     // the driving controls, hidden while the autopilot drives
  bp::Ref<bp::SceneObject> LoadingPanel;
  bp::Ref<CarInput> Input;
  int FailuresBeforeOffer = 2;

  // The vehicle the scene controller places: the route's while a drive is pending, else `chosen`.
  static int vehicleFor(int chosen) { return pending_ ? pendingVehicle_ : chosen; }
  // The level being created is to be driven by the autopilot.
  static bool drivePending() { return pending_; }
  // Clears what a run remembers (tests start afresh).
  static void forget();

  void start() override;
  void update() override;

  // The buttons: watch the level driven, then play it.
  void Watch();
  void YourTurn();

  bool driving() const { return pilot_ != nullptr; }
  // The drive has ended in the bay and "Your turn" is shown.
  bool shown() const { return shown_; }
  // Failures of this level so far in this run.
  int failures() const;

  static void describe(bp::TypeBuilder& t) {
    t.needs("PauseButton", &ShowMe::PauseButton)
        .needs("PausePanel", &ShowMe::PausePanel)
        .needs("FailPanel", &ShowMe::FailPanel)
        .needs("FailOffer", &ShowMe::FailOffer)
        .needs("TurnPanel", &ShowMe::TurnPanel)
        .needs("Controls", &ShowMe::Controls)
        .needs("LoadingPanel", &ShowMe::LoadingPanel)
        .needs("Input", &ShowMe::Input)
        .field("FailuresBeforeOffer", &ShowMe::FailuresBeforeOffer)
        .op("Watch", &ShowMe::Watch)
        .op("YourTurn", &ShowMe::YourTurn);
  }

 private:
  bp::Task begin();
  void restartLevel();

  // Process-wide: a drive asked for by the last reload, and the failures of one level in a row.
  static inline bool pending_ = false;
  static inline int pendingVehicle_ = 0;
  static inline std::string failedLevel_;
  static inline int failures_ = 0;

  bp::Ref<ShowMeRoute> route_;
  bp::Ref<ParkingLevel> manager_;
  bp::Ref<CarController> car_;
  std::unique_ptr<Autopilot> pilot_;
  std::string level_;  // the scene and the level object ("GamePlay/Level4")
  bool failSeen_ = false;
  bool shown_ = false;
};

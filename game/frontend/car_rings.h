#pragma once
// The rim sets of a car: for sets 0 to 3, the rim object of each wheel (same wheel order in all
// four lists). When the car is created it shows the set saved for it (n + "RingID") and hides the
// other three.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/state/shared_types.h"

class CarRings : public bp::Component {
  BP_COMPONENT(CarRings)
 public:
  std::vector<bp::Ref<bp::SceneObject>> rings_0;
  std::vector<bp::Ref<bp::SceneObject>> rings_1;
  std::vector<bp::Ref<bp::SceneObject>> rings_2;
  std::vector<bp::Ref<bp::SceneObject>> rings_3;
  // The car's number. Templates carry their own; -1 takes the garage's "CarID".
  int carID = -1;
  // Rim keys are kept for cars only: a bus or a truck shows set 0.
  VehicleType vehicleType = VehicleType::Car;

  void awake() override;
  // Shows set `s` on every wheel and hides the others; a set outside 0..3 changes nothing.
  void showSet(int s);
  // The set shown (-1 before any).
  int shownSet() const { return shown_; }

  static void describe(bp::TypeBuilder& t) {
    t.field("rings_0", &CarRings::rings_0)
        .field("rings_1", &CarRings::rings_1)
        .field("rings_2", &CarRings::rings_2)
        .field("rings_3", &CarRings::rings_3)
        .field("carID", &CarRings::carID)
        .field("vehicleType", &CarRings::vehicleType);
  }

 private:
  int shown_ = -1;
};

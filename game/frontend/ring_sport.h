#pragma once
// The garage's rim shop for cars: rim sets bought with coins (n + "Ring" + m = 3 when owned) and
// fitted (n + "RingID"), with a lock icon over each set not owned and the shop panel when coins
// are short.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/frontend/car_rings.h"

class RingSport : public bp::Component {
  BP_COMPONENT(RingSport)
 public:
  bp::Ref<CarRings> carRings;  // the rim holder of the car on show
  int id = 0;
  std::vector<int> ringPrice;  // coins, by rim set
  LabelRef ScoreText;          // coins after a purchase
  std::vector<bp::Ref<bp::SceneObject>> ringLocks;  // icon i over rim set i
  bp::Ref<bp::SceneObject> Shop;                     // shown when coins are short
  int carID = 0;

  void start() override;
  void SelectRing(int id);
  void CheakLocks();
  void LoadRings();
  // The garage browser stepped to another car: its number and rims.
  void Reload(bp::SceneObject* vehicle);

  static void describe(bp::TypeBuilder& t);

 private:
  bp::Task startSequence();
};

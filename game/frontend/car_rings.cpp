/*
 * Reads the saved rim set when the car awakes and activates that set's objects, deactivating the
 * rest; vehicles other than cars, or a missing store, get set 0.
 */
#include "game/frontend/car_rings.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void CarRings::awake() {
  bp::Store* store = engine().service<bp::Store>();
  if (vehicleType != VehicleType::Car || !store) {
    showSet(0);
    return;
  }
  // Must come before the next line, which builds the rim key from this number.
  if (carID < 0) carID = keys::get(*store, keys::garageId(VehicleType::Car));
  showSet(keys::get(*store, keys::ringId(carID)));
}

void CarRings::showSet(int s) {
  if (s < 0 || s > 3) return;
  const std::vector<bp::Ref<bp::SceneObject>>* sets[] = {&rings_0, &rings_1, &rings_2, &rings_3};
  for (int set = 0; set < 4; ++set)
    for (const auto& rim : *sets[set])
      if (bp::SceneObject* o = rim.get()) o->setActive(set == s);
  shown_ = s;
}

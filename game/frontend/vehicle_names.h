#pragma once
// The name of the vehicle the shop shows: label i is shown while the shop shows vehicle i.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/frontend/car_selection.h"

class VehicleNames : public bp::Component {
  BP_COMPONENT(VehicleNames)
 public:
  bp::Ref<CarSelection> shop;
  std::vector<bp::Ref<bp::SceneObject>> names;

  void update() override {
    const int shown = shop ? shop->counter : -1;
    for (size_t i = 0; i < names.size(); ++i) showObject(names[i], static_cast<int>(i) == shown);
  }

  static void describe(bp::TypeBuilder& t) {
    t.field("shop", &VehicleNames::shop).field("names", &VehicleNames::names);
  }
};

#pragma once
// Stands in for the vehicle shop until it exists: a tap on an owned vehicle stores its index
// under "car" and goes on to the level grids; back returns to the main menu.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

class OwnedVehiclePick : public bp::Component {
  BP_COMPONENT(OwnedVehiclePick)
 public:
  bp::Ref<bp::SceneObject> Loading;
  void start() override;
  void Choose(int vehicle);
  void Back();
  static void describe(bp::TypeBuilder& t) {
    t.field("Loading", &OwnedVehiclePick::Loading)
        .op("Choose", &OwnedVehiclePick::Choose)
        .op("Back", &OwnedVehiclePick::Back);
  }
};

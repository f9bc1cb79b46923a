#pragma once
// The guide arrow: stays level, turns toward the bay (tagged "ParkPlace") and, once within
// DistanceToHide of it, switches its mesh off for good. It does not exist in the "Garage".

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class Helper : public bp::Component {
  BP_COMPONENT(Helper)
 public:
  bp::Ref<bp::SceneObject> Target;  // state: the bay
  float DistanceToHide = 8;
  bool Started = false;

  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t) { t.field("DistanceToHide", &Helper::DistanceToHide); }

 private:
  bp::Task findTarget();
};

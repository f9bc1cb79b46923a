#pragma once
// The bay's volumes. The two end volumes tell the level manager that the bodies tagged "Front"
// and "Back" are in place (the vehicle stands in the bay); the four corner volumes keep its corner
// flags for the player's vehicle and its trailer. Tags are those of the entering collider's own
// object.

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"

class ParkingManager;

enum class TriggerType { Front = 0, Back = 1 };

namespace bp {
template <>
struct EnumNames<TriggerType> {
  static constexpr std::array<std::string_view, 2> names{"Front", "Back"};
};
}  // namespace bp

class TriggerFrontBack : public bp::Component {
  BP_COMPONENT(TriggerFrontBack)
 public:
  bp::Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void onTriggerEnter(bp::Collider& other) override { mark(other, true); }
  void onTriggerExit(bp::Collider& other) override { mark(other, false); }

  static void describe(bp::TypeBuilder& t) {
    t.needs("manager", &TriggerFrontBack::manager).field("triggerType", &TriggerFrontBack::triggerType);
  }

 private:
  void mark(bp::Collider& other, bool inside);
};

class ParkingTrigger : public bp::Component {
  BP_COMPONENT(ParkingTrigger)
 public:
  int tNum = 0;  // 1 to 4: t0 to t3
  bp::Ref<ParkingManager> tManager;

  void onTriggerStay(bp::Collider& other) override { mark(other, true); }
  void onTriggerExit(bp::Collider& other) override { mark(other, false); }

  static void describe(bp::TypeBuilder& t) {
    t.field("tNum", &ParkingTrigger::tNum).needs("tManager", &ParkingTrigger::tManager);
  }

 private:
  void mark(bp::Collider& other, bool inside);
};

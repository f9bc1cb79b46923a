#pragma once
// The win panel's buttons: on to the next level of the vehicle family, the same level again, or
// the main menu; and the guide arrow of the level manager on and off.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/level/parking_level.h"
#include "game/state/shared_types.h"

class Success : public bp::Component {
  BP_COMPONENT(Success)
 public:
  bp::Ref<ParkingManager> manager;  // state: found on the object tagged "Manager"
  bp::Ref<bp::SceneObject> loading;
  VehicleType vehicleType = VehicleType::Car;

  void start() override;

  void Continue();
  void Retry();
  void Exit();
  void ActiveHelper();

  static void describe(bp::TypeBuilder& t) {
    t.field("loading", &Success::loading)
        .field("vehicleType", &Success::vehicleType)
        .op("Continue", &Success::Continue)
        .op("Retry", &Success::Retry)
        .op("Exit", &Success::Exit)
        .op("ActiveHelper", &Success::ActiveHelper);
  }

 private:
  bp::Task findManager();
};

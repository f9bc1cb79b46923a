#pragma once
// The garage's paint buttons: saves the paint of the vehicle on show under its family's key and
// shows it on that vehicle at once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/state/shared_types.h"

class ColorPicker : public bp::Component {
  BP_COMPONENT(ColorPicker)
 public:
  std::vector<bp::Color> Colors;  // entry i is paint number i; agrees with the ColorLoaders
  VehicleType vehicleType = VehicleType::Car;

  void SetColor(int id);

  static void describe(bp::TypeBuilder& t) {
    t.field("Colors", &ColorPicker::Colors)
        .field("vehicleType", &ColorPicker::vehicleType)
        .op("SetColor", &ColorPicker::SetColor);
  }
};

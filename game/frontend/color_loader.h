#pragma once
// Paint on every vehicle template: when the vehicle starts it shows the paint saved for it
// ("CarColor" + CarID and the like), so a vehicle painted in the garage keeps its colour in every
// scene. The table must agree with the garage's ColorPicker.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/state/shared_types.h"

class ColorLoader : public bp::Component {
  BP_COMPONENT(ColorLoader)
 public:
  std::vector<bp::Color> Colors;  // entry i is paint number i
  RendererRef mat;                // the body paint
  std::string CarID;              // the vehicle's number in its family, in decimal
  VehicleType vehicleType = VehicleType::Car;

  void start() override;
  // Shows paint `id`; a number without an entry in Colors leaves the paint as it is.
  void paint(int id);

  static void describe(bp::TypeBuilder& t) {
    t.field("Colors", &ColorLoader::Colors)
        .field("mat", &ColorLoader::mat)
        .field("CarID", &ColorLoader::CarID)
        .field("vehicleType", &ColorLoader::vehicleType);
  }
};

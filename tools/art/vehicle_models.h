#pragma once
// The seven vehicles and the trailer: bodies, glass, lamps, number-plate mounts, interiors for
// the dashboard camera, and the wheels with their four rim designs. Each vehicle writes
//   models/vehicles/NAME.glb         the body ("Body", "Interior", "PlateFront", "PlateRear",
//                                    and on buses the doors)
//   models/vehicles/NAME_lamps.glb   the lit lamp lenses ("Head", "Brake", "Reverse"), switched
//                                    on and off by the vehicle's LampGlow
//   models/vehicles/NAME_wheel_l.glb / _wheel_r.glb   "Tyre" and "Rim0".."Rim3" (1-3 inactive)
//   models/vehicles/steering_wheel_car.glb / _heavy.glb   the cabin's steering wheel, column along +Z
// The sizes come from the vehicle tuning table (tools/make_vehicles.cpp): the
// body fills the collider's box, the wheels sit where the wheel colliders are.

#include <string>

namespace art {

void makeVehicleModels(const std::string& modelsDir);

}  // namespace art

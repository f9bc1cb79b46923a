#pragma once
// The shop names its vehicles after their ownership keys: the family's prefix and the vehicle's
// index in that family's garage ("Car0", "Bus1", "Truck1").

#include <optional>
#include <string>
#include <string_view>

#include "game/state/shared_types.h"

struct VehicleName {
  VehicleType type = VehicleType::Car;
  int index = 0;
};

// "Bus1" -> {Bus, 1}; nullopt for a name that is not a family prefix and a small number.
std::optional<VehicleName> parseVehicleName(std::string_view name);
// The garage scene of a family: "CarGarage", "BusGarage", "TruckGarage".
std::string garageScene(VehicleType type);

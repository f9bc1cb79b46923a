/*
 * Converts vehicle names to a family and index, and families to scene names, with vehiclePrefix as
 * the one source of the spelling.
 */
#include "game/frontend/vehicle_name.h"

#include <charconv>

std::optional<VehicleName> parseVehicleName(std::string_view name) {
  for (VehicleType t : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
    const std::string_view prefix = vehiclePrefix(t);
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    int index = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole remainder must be a number of at most four characters: "Bus12" gives 12, while
    // "Bus", "Bus1x", "Bus-1" and "Car12345" are rejected.
    if (digits.empty() || digits.size() > 4 || ec != std::errc{} || index < 0 || end != digits.data() + digits.size()) return std::nullopt;
    return VehicleName{t, index};
  }
  return std::nullopt;
}

std::string garageScene(VehicleType type) { return std::string(vehiclePrefix(type)) + "Garage"; }

#pragma once
// Types that several game folders share.

#include <array>
#include <string_view>

#include "engine/core/field_codec.h"

// The vehicle family of a level; it picks the progress keys beginning "Car", "Bus" or "Truck".
enum class VehicleType { Car = 0, Bus = 1, Truck = 2 };

namespace bp {
template <>
struct EnumNames<VehicleType> {
  static constexpr std::array<std::string_view, 3> names{"Car", "Bus", "Truck"};
};
}  // namespace bp

// "Car", "Bus" or "Truck"; empty for a value outside the three.
constexpr std::string_view vehiclePrefix(VehicleType v) {
  switch (v) {
    case VehicleType::Car: return "Car";
    case VehicleType::Bus: return "Bus";
    case VehicleType::Truck: return "Truck";
  }
  return {};
}

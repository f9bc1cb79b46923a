#include "game/state/saved_keys.h"

namespace keys {

namespace {
std::string family(VehicleType v, std::string_view suffix) {
  return std::string(vehiclePrefix(v)) + std::string(suffix);
}
}  // namespace

std::string levelNum(VehicleType v) { return family(v, "LevelNum"); }
std::string levelId(VehicleType v) { return family(v, "LevelID"); }
std::string minutes(VehicleType v, int level) { return family(v, "Minutes") + std::to_string(level); }
std::string seconds(VehicleType v, int level) { return family(v, "Seconds") + std::to_string(level); }
std::string garageId(VehicleType v) { return family(v, "ID"); }
std::string color(VehicleType v, int vehicle) { return family(v, "Color") + std::to_string(vehicle); }
std::string truck(int n) { return "Truck" + std::to_string(n); }
std::string ring(int vehicle, int rimSet) {
  return std::to_string(vehicle) + "Ring" + std::to_string(rimSet);
}
std::string ringId(int vehicle) { return std::to_string(vehicle) + "RingID"; }

}  // namespace keys

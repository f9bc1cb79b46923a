/*
 * Builds the names of saved keys that depend on a vehicle family, level, control or rim set. Each
 * function joins fixed text and decimal numbers and returns the name with its value type and
 * absent default; the store is touched only when a caller passes the key to keys::get, set or add.
 * The spelling is the saved format, so changing it makes existing saves read as absent.
 */
#include "game/state/saved_keys.h"

namespace keys {

namespace {
std::string family(VehicleType v, std::string_view suffix) {
  return std::string(vehiclePrefix(v)) + std::string(suffix);
}
}  // namespace

DynIntKey levelNum(VehicleType v) { return {family(v, "LevelNum"), 0}; }
DynIntKey levelId(VehicleType v) { return {family(v, "LevelID"), 0}; }
DynFloatKey minutes(VehicleType v, int level) { return {family(v, "Minutes") + std::to_string(level), 0.0f}; }
DynFloatKey seconds(VehicleType v, int level) { return {family(v, "Seconds") + std::to_string(level), 0.0f}; }
DynIntKey garageId(VehicleType v) { return {family(v, "ID"), 0}; }
DynIntKey color(VehicleType v, int vehicle) { return {family(v, "Color") + std::to_string(vehicle), 0}; }
DynIntKey keyBindings(int action) { return {"KeyBindings" + std::to_string(action), 0}; }
// For n 0 this is the same saved value as the constant Truck0.
DynIntKey truck(int n) { return {"Truck" + std::to_string(n), 0}; }
DynIntKey owned(std::string_view vehicleName) { return {std::string(vehicleName), 0}; }
DynIntKey ring(int vehicle, int rimSet) { return {std::to_string(vehicle) + "Ring" + std::to_string(rimSet), 0}; }
DynIntKey ringId(int vehicle) { return {std::to_string(vehicle) + "RingID", 0}; }

namespace {
DynFloatKey layoutValue(std::string_view prefix, int k) { return {std::string(prefix) + std::to_string(k), 0.0f}; }
DynFloatKey layoutFlag(std::string_view prefix, int k) {
  // Doubling the number keeps the flag apart from the value, but only for single digits: value 33
  // would share the name of flag 3.
  return {std::string(prefix) + std::to_string(k) + std::to_string(k), 0.0f};
}
}  // namespace

DynFloatKey buttonX(int k) { return layoutValue("ButtonX", k); }
DynFloatKey buttonY(int k) { return layoutValue("ButtonY", k); }
DynFloatKey buttonZ(int k) { return layoutValue("ButtonZ", k); }
// One flag covers all three coordinates; ButtonY and ButtonZ have none of their own.
DynFloatKey buttonFlag(int k) { return layoutFlag("ButtonX", k); }
DynFloatKey buttonRX(int k) { return layoutValue("ButtonRX", k); }
DynFloatKey buttonRY(int k) { return layoutValue("ButtonRY", k); }
DynFloatKey buttonRZ(int k) { return layoutValue("ButtonRZ", k); }
DynFloatKey scale(int k) { return layoutValue("s", k); }
DynFloatKey scaleFlag(int k) { return layoutFlag("s", k); }
DynFloatKey alpha(int k) { return layoutValue("t", k); }
DynFloatKey alphaFlag(int k) { return layoutFlag("t", k); }

}  // namespace keys

#pragma once
// The moving scenery of a generated scene, as world features beside the streets (see
// street_world.h): tower cranes slewing over the roofs, wind turbines on the horizon, clouds that
// turn with the sky, a parked police car with its light bar flashing, and, in lit scenes, each
// street lamp's flare and light shaft. None of it has a collider in reach of a drive except the
// police car, which stands where a parked car would.

#include <string>

#include "tools/scene_json.h"

namespace dressing {

// ["Crane", x, z, jib yaw, degrees per second]
Json crane(const std::string& name, const Json& f);
// ["Turbines", [[x, z], ...]]: rotors face the middle of the map, each at its own phase.
Json turbines(const std::string& name, const Json& f);
// ["Clouds", degrees per second]; `night`: the moonlit grey ones.
Json clouds(const std::string& name, const Json& f, bool night);
// ["Police", x, z, yaw]; `path` is the object's path in the scene (the light bar's references).
Json policeCar(const std::string& name, const std::string& path, const Json& f);
// The lit lamp's flare and shaft under its head at (x, y, z) in the lamp's own space.
Json lampFlare(double x, double y, double z);
Json lampShaft(double x, double y, double z);

}  // namespace dressing

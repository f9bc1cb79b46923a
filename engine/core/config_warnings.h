#pragma once
// A scene's configuration check: once a scene has loaded, every field its components declare as
// needed (TypeBuilder::needs) and the scene left empty gives one log line naming the scene, the
// object, the component and the field:
//
//   GamePlay: ParkingManager on 'Manager': FinishMenu not set
//
// The game still runs; the component does without (a missing label shows nothing).

#include <string>
#include <vector>

namespace bp {

class Engine;
class Scene;

// The warnings for `scene`, each also written to the log.
std::vector<std::string> warnMissingFields(Engine& engine, Scene& scene);

}  // namespace bp

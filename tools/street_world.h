#pragma once
// The fixed surroundings of a generated scene, shared by all its levels: streets, pavements with
// kerbs, traffic islands, buildings, walls, a bus stop, a loading bay, lamp posts, trees, painted
// lines, placed models (buildings, a car park, parked cars) and rows of fence panels, trees, lamps
// and bollards. A scene description lists them under "world"; see assets/levels/gamecity.json and
// gameplay.json.

#include "tools/scene_json.h"

// The "World" object of a scene from its feature list. With `lit`, the lamp posts' lights are on
// and show their flares and light shafts (night scenes).
Json streetWorld(const Json& features, bool lit);

// Where the world's street lamps stand, [x, z, yaw] each, in the order the world builds them.
Json lampPoses(const Json& features);
// The lamps at `poses` switched on over a world built unlit (a level's own, shown with it): each
// one's light, a lit lens, its flare and its light shaft.
Json streetLightsOn(const Json& poses);

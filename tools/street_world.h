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

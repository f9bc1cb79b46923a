#pragma once
// The control choice a level offers on the player's first entry (ControlChoice): three cards,
// arrows, the steering wheel and tilt, each with its animated hint, over a shade that keeps taps
// off the level. make_gameplay adds it as the last child of the HUD, so it draws over the rest.

#include "tools/scene_json.h"

// The overlay object, for a HUD at `hud` whose driving controls are `hud`/Controls and whose
// CarInput sits on the HUD itself.
Json controlChoiceOverlay(const std::string& hud);

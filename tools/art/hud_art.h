#pragma once
// The HUD's pictures: pedals, arrows, the steering wheel, the camera, orbit, guide, pause and handbrake
// buttons, the drive and reverse gear badges, stars and the rounded panel (drawn nine-sliced).

#include <string>

namespace art {

// Writes every HUD picture into `dir` (ui/ under the asset root).
void makeHudArt(const std::string& dir);

}  // namespace art

#pragma once
// The pictures of the control choice's hints: a pointing finger and the ring of its tap, and a
// phone held sideways with a road on its screen.

#include <string>

namespace art {

// Writes hint_finger.png, hint_ring.png and hint_phone.png into `dir` (ui/ under the asset root).
void makeHintArt(const std::string& dir);

}  // namespace art

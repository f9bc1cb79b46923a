#pragma once
// The parking-mode level grid. For now only its mode flag, which the level manager reads; the
// grid itself comes with the front end.

class LevelSelection {
 public:
  // Set when the player picks a level in this grid; never cleared during a run.
  static inline bool levelParking = false;
};

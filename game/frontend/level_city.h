#pragma once
// The city-mode level grid. For now only its mode flag, which the level manager reads; the grid
// itself comes with the front end.

class LevelCity {
 public:
  // Set when the player picks a level in this grid; never cleared during a run.
  static inline bool levelCity = false;
};

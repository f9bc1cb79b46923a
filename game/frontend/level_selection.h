#pragma once
// The parking-mode level grid over "Level": a level plays in "GamePlay" two seconds after it is
// picked; back leads to the vehicle shop. At most 21 of its buttons ever open.

#include <string>

#include "game/frontend/level_grid.h"

class LevelSelection : public LevelGrid {
  BP_COMPONENT(LevelSelection)
 public:
  // Set when the player picks a level in this grid; never cleared during a run.
  static inline bool levelParking = false;

  void LevelButtonFunction(int LevelNumber);
  void BackButtonFunction();
  void MainManuFunction();

  static void describe(bp::TypeBuilder& t) {
    describeGrid<LevelSelection>(t);
    t.op("LevelButtonFunction", &LevelSelection::LevelButtonFunction)
        .op("BackButtonFunction", &LevelSelection::BackButtonFunction)
        .op("MainManuFunction", &LevelSelection::MainManuFunction);
  }

 protected:
  const keys::IntKey& progressKey() const override;
  int buttonCap() const override { return 21; }
};

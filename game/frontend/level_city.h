#pragma once
// The city-mode level grid over "Levelcity": a level plays in "GameCity" two seconds after it is
// picked; back leads to the vehicle shop.

#include <string>

#include "game/frontend/level_grid.h"

class LevelCity : public LevelGrid {
  BP_COMPONENT(LevelCity)
 public:
  // Set when the player picks a level in this grid; never cleared during a run.
  static inline bool levelCity = false;

  void LevelButtonFunction(int LevelNumber);
  void BackButtonFunction();
  void MainManuFunction();

  static void describe(bp::TypeBuilder& t) {
    describeGrid<LevelCity>(t);
    t.op("LevelButtonFunction", &LevelCity::LevelButtonFunction)
        .op("BackButtonFunction", &LevelCity::BackButtonFunction)
        .op("MainManuFunction", &LevelCity::MainManuFunction);
  }

 protected:
  const keys::IntKey& progressKey() const override;
  int buttonCap() const override { return 31; }
};

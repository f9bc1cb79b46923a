#pragma once
// A second grid over "Level" that goes straight into "GamePlay" (no two-second wait, no mode
// flag); back leads to the main menu.

#include <string>

#include "game/frontend/level_grid.h"

class ModeSelection : public LevelGrid {
  BP_COMPONENT(ModeSelection)
 public:
  void LevelButtonFunction(int LevelNumber);
  void BackButtonFunction();

  static void describe(bp::TypeBuilder& t) {
    describeGrid<ModeSelection>(t);
    t.op("LevelButtonFunction", &ModeSelection::LevelButtonFunction)
        .op("BackButtonFunction", &ModeSelection::BackButtonFunction);
  }

 protected:
  const keys::IntKey& progressKey() const override;
  int buttonCap() const override { return 31; }
};

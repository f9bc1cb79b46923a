#pragma once
// The scene controller of the city-mode scene "GameCity": 30 levels under "Currentlevelcity";
// it never asks for advertisements.

#include "game/level/gameplay_controller.h"
#include "game/state/saved_keys.h"

class GamaCity : public GameplayController<GamaCity> {
  BP_COMPONENT(GamaCity)
 public:
  static constexpr keys::IntKey kLevelKey = keys::Currentlevelcity;
  static constexpr int kLevelCount = 30;
  static constexpr const char* kSceneName = "GameCity";
  static constexpr bool kUsesAds = false;

  static void describe(bp::TypeBuilder& t) { describeFields(t); }
};

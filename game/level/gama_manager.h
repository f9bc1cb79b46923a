#pragma once
// The scene controller of the parking-mode scene "GamePlay": 20 levels under "Currentlevel", a
// sky per level, and advertisements on pause and on leaving.

#include <vector>

#include "engine/core/assets.h"
#include "engine/render/material.h"
#include "game/level/gameplay_controller.h"
#include "game/state/saved_keys.h"

class GamaManager : public GameplayController<GamaManager> {
  BP_COMPONENT(GamaManager)
 public:
  static constexpr keys::IntKey kLevelKey = keys::Currentlevel;
  static constexpr int kLevelCount = 20;
  static constexpr const char* kSceneName = "GamePlay";
  static constexpr bool kUsesAds = true;

  std::vector<bp::AssetRef<bp::Material>> skybox;  // by level index

  static void describe(bp::TypeBuilder& t) {
    describeFields(t);
    t.field("skybox", &GamaManager::skybox);
  }

 protected:
  void applyLevelLook(int level) override;
};

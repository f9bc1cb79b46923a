#pragma once
// The splash screen, the game's first scene: it starts the banner and the medium rectangle and
// moves on to "MainMenu" five seconds later. SplashLoading is its twin for a splash that loads a
// scene in the background instead. Both apply the first-launch sound default: sound on, once.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"

class SplashScript : public bp::Component {
  BP_COMPONENT(SplashScript)
 public:
  void start() override;
  void MainManuFunction();
  static void describe(bp::TypeBuilder& t) { t.op("MainManuFunction", &SplashScript::MainManuFunction); }
};

class SplashLoading : public bp::Component {
  BP_COMPONENT(SplashLoading)
 public:
  std::string levelName;
  void start() override;
  static void describe(bp::TypeBuilder& t) { t.field("levelName", &SplashLoading::levelName); }

 private:
  std::shared_ptr<const bp::AsyncSceneLoad> load_;
};

// "Sound" = 1 and "Music" = 1 on the first launch ("Music" still 0); nothing afterwards.
void applyFirstLaunchSound(bp::Engine& engine);

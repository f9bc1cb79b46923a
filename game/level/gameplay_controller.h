#pragma once
// The scene controller of a gameplay scene: builds the stored level when the scene starts (its
// layout, the chosen vehicle at its start point, the music volume) and carries out the command
// words of the HUD and panel buttons. GamaManager ("GamePlay") and GamaCity ("GameCity") share
// this shape and differ in their progress key, level count, sky and use of the advertisements;
// each class has its own set of the process-wide flags.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

template <class Self>
class GameplayController : public bp::Component {
 public:
  // Process-wide, one set per class. Nothing in the level raises TimerOn or LevelFailFlag yet.
  static inline bool TimerOn = false;
  static inline bool LevelCompletFlag = false;
  static inline bool LevelFailFlag = false;

  bp::Ref<bp::SceneObject> Ply;  // state: the vehicle of this run
  bp::Ref<bp::SceneObject> PausePanel;
  bp::Ref<bp::SceneObject> FailPanel;
  bp::Ref<bp::SceneObject> AllButtonPanel;
  bp::Ref<bp::SceneObject> LoadingPanel;
  std::vector<bp::Ref<bp::SceneObject>> Levels;   // by level index
  std::vector<bp::Ref<bp::SceneObject>> postion;  // start points, by level index
  std::vector<bp::Ref<bp::SceneObject>> Player;   // by vehicle index ("car")
  std::vector<bp::Ref<bp::SceneObject>> map;      // by vehicle index
  LabelRef SecondText;
  LabelRef MinutText;
  float Seconds = 60;
  float Minuts = 60;
  float Delay_LevelComplete = 1;
  float Delay_LevelFail = 1;
  SoundRef Mm;
  SoundRef ButtonSound;

  void start() override;
  void update() override;

  // Every HUD and panel button: "pause", "resume", "restart", "comRestart", "home", "next".
  void AllButtonHandler_Function(const std::string& ButtonName);
  // Requests the completion hook; for a button or an animation event of the scene.
  void CheckFunction();
  void CompeleteMethod();
  // Freezes the game and shows the fail panel.
  void FailMethod();

 protected:
  static void describeFields(bp::TypeBuilder& t) {
    using C = GameplayController<Self>;
    t.needs("PausePanel", &C::PausePanel)
        .needs("FailPanel", &C::FailPanel)
        .needs("AllButtonPanel", &C::AllButtonPanel)
        .needs("LoadingPanel", &C::LoadingPanel)
        .needs("Levels", &C::Levels)
        .needs("postion", &C::postion)
        .needs("Player", &C::Player)
        .field("map", &C::map)
        .field("SecondText", &C::SecondText)
        .field("MinutText", &C::MinutText)
        .field("Seconds", &C::Seconds)
        .field("Minuts", &C::Minuts)
        .field("Delay_LevelComplete", &C::Delay_LevelComplete)
        .field("Delay_LevelFail", &C::Delay_LevelFail)
        .field("Mm", &C::Mm)
        .field("ButtonSound", &C::ButtonSound)
        .op("AllButtonHandler_Function", &C::AllButtonHandler_Function)
        .op("CheckFunction", &C::CheckFunction)
        .op("CompeleteMethod", &C::CompeleteMethod)
        .op("FailMethod", &C::FailMethod);
  }
  // The level's own look (the sky); nothing by default.
  virtual void applyLevelLook(int level) {}

 private:
  void leaveFor(const std::string& scene);
};

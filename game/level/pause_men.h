#pragma once
// The pause panel's buttons: pause with the coin total, resume, replay the level, main menu,
// the guide arrow, and plain show/hide of scene objects.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class PauseMen : public bp::Component {
  BP_COMPONENT(PauseMen)
 public:
  bp::Ref<bp::SceneObject> helperArrow;  // state: the object tagged "Helper"
  bp::Ref<bp::SceneObject> PauseMenu;
  bp::Ref<bp::SceneObject> loading;
  LabelRef AllScore;

  void start() override;

  void Pause();
  void Resume();
  void Retry();
  void GameRetry();
  void Exit();
  void ToggleHelper();
  void SetTrue(bp::SceneObject* target);
  void SetFalse(bp::SceneObject* target);

  static void describe(bp::TypeBuilder& t) {
    t.needs("PauseMenu", &PauseMen::PauseMenu)
        .needs("loading", &PauseMen::loading)
        .field("AllScore", &PauseMen::AllScore)
        .op("Pause", &PauseMen::Pause)
        .op("Resume", &PauseMen::Resume)
        .op("Retry", &PauseMen::Retry)
        .op("GameRetry", &PauseMen::GameRetry)
        .op("Exit", &PauseMen::Exit)
        .op("ToggleHelper", &PauseMen::ToggleHelper)
        .op("SetTrue", &PauseMen::SetTrue)
        .op("SetFalse", &PauseMen::SetFalse);
  }

 private:
  bp::Task findArrow();
};

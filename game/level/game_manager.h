#pragma once
// Hides the guide arrow when the scene starts; the player shows it on request.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class GameManager : public bp::Component {
  BP_COMPONENT(GameManager)
 public:
  bp::Ref<bp::SceneObject> helperArrow;  // state: the object tagged "Helper"

  void start() override;
  void ToggleHelper();

  static void describe(bp::TypeBuilder& t) { t.op("ToggleHelper", &GameManager::ToggleHelper); }

 private:
  bp::Task hideArrow();
};

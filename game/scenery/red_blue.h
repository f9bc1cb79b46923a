#pragma once
// A pair of warning lights flashing in turn, 0.2 s each: from the first frame on, exactly one
// of the two is shown.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"

class RedBlue : public bp::Component {
  BP_COMPONENT(RedBlue)
 public:
  static constexpr float kHalfCycle = 0.2f;
  bp::Ref<bp::SceneObject> _Red;
  bp::Ref<bp::SceneObject> _Blue;

  void start() override;
  static void describe(bp::TypeBuilder& t) { t.field("_Red", &RedBlue::_Red).field("_Blue", &RedBlue::_Blue); }

 private:
  bp::Task flash();
  void show(bool red);
};

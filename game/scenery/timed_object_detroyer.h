#pragma once
// Removes its object, children and all, destroyTime seconds of game time after it starts.

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"

class TimedObjectDetroyer : public bp::Component {
  BP_COMPONENT(TimedObjectDetroyer)
 public:
  float destroyTime = 3;

  void start() override { startTask(destroyLater()); }
  static void describe(bp::TypeBuilder& t) { t.field("destroyTime", &TimedObjectDetroyer::destroyTime); }

 private:
  bp::Task destroyLater() {
    co_await bp::WaitForSeconds{destroyTime};
    destroy(gameObject());
  }
};

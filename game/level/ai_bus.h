#pragma once
// Stops the AI-driven bus at its goal, the trigger volume tagged "complete".

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class AIBus : public bp::Component {
  BP_COMPONENT(AIBus)
 public:
  static inline bool AIReached = false;  // no other component reads it
  bp::Ref<bp::SceneObject> BusAI;

  void start() override { AIReached = false; }
  void onTriggerEnter(bp::Collider& other) override;

  static void describe(bp::TypeBuilder& t) { t.field("BusAI", &AIBus::BusAI); }
};

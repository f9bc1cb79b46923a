#pragma once
// The shop's turntable: turns its object about the vertical axis at a steady rate, on game time.

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

class Turntable : public bp::Component {
  BP_COMPONENT(Turntable)
 public:
  float degreesPerSecond = 20;

  void update() override {
    transform().setLocalRotation(transform().localRotation() *
                                 bp::angleAxis(degreesPerSecond * time().deltaTime(), bp::kUp));
  }

  static void describe(bp::TypeBuilder& t) { t.field("degreesPerSecond", &Turntable::degreesPerSecond); }
};

#pragma once
// Logs the speed and position of the vehicle tagged "Player" every `interval` seconds: a
// readout for headless drive runs (the DriveTest scene).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class SpeedReadout : public bp::Component {
  BP_COMPONENT(SpeedReadout)
 public:
  float interval = 0.5f;
  void start() override;
  void report();
  static void describe(bp::TypeBuilder& t) { t.field("interval", &SpeedReadout::interval); }
};

#pragma once
// The parking sensors on the HUD: a small top view of the vehicle with, in front of and behind
// it, a row of segments for each of the sensors' zones. A zone lights one segment: green far,
// amber nearer, red nearest (closest to the vehicle); a clear zone shows its segments dim. Drawn
// only while the sensors sense; it takes no touches.

#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"

class ParkingSensors;

class SensorStrip : public bp::Graphic {
  BP_COMPONENT(SensorStrip)
 public:
  SensorStrip() { raycastTarget = false; }

  bp::Ref<ParkingSensors> sensors;  // empty: the first in the scene
  bp::Color panel{0.06f, 0.09f, 0.13f, 0.55f};
  bp::Color body{0.82f, 0.85f, 0.88f, 0.9f};
  bp::Color dim{0.05f, 0.07f, 0.09f, 0.45f};
  bp::Color green{0.22f, 0.82f, 0.42f, 1};
  bp::Color amber{1.0f, 0.69f, 0.13f, 1};
  bp::Color red{1.0f, 0.23f, 0.19f, 1};

  void draw(bp::Overlay& out) override;
  static void describe(bp::TypeBuilder& t);

 private:
  ParkingSensors* find();
};

#pragma once
// Objects that spin on game time about one of their own axes: crane jibs (y), the sky dome (z)
// and wind-turbine rotors (x, at a fixed 200 degrees a second). A paused game (time scale 0)
// leaves them still.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

// Turns the object by `degreesPerSecond` (x, y, z) times this frame's game time, about its own axes.
inline void spinOnGameTime(bp::Component& c, const bp::Vec3& degreesPerSecond) {
  c.transform().rotate(degreesPerSecond * c.time().deltaTime(), bp::Space::Self);
}

class CraneRotate : public bp::Component {
  BP_COMPONENT(CraneRotate)
 public:
  float speed = 0;  // degrees per second about the own y axis

  void update() override { spinOnGameTime(*this, {0, speed, 0}); }
  static void describe(bp::TypeBuilder& t) { t.field("speed", &CraneRotate::speed); }
};

class SkyRotate : public bp::Component {
  BP_COMPONENT(SkyRotate)
 public:
  float speed = 0;  // degrees per second about the own z axis

  void update() override { spinOnGameTime(*this, {0, 0, speed}); }
  static void describe(bp::TypeBuilder& t) { t.field("speed", &SkyRotate::speed); }
};

class WindRotate : public bp::Component {
  BP_COMPONENT(WindRotate)
 public:
  static constexpr float kDegreesPerSecond = 200;

  void update() override { spinOnGameTime(*this, {kDegreesPerSecond, 0, 0}); }
  static void describe(bp::TypeBuilder&) {}
};

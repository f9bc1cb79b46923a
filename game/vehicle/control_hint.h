#pragma once
// A small looping motion that shows how a control is used, on the control choice offered at the
// first level: a finger hopping between two arrows and pressing, a wheel turning left and right, a
// phone tilting. It runs on real time, because the level stands still (time scale 0) while the
// choice is up, and it only runs while its object is shown.
//
// Over one `period`, at phase u (0 to 1):
//   rotation  `swing` x sin(2 pi u) degrees about the screen's normal (positive is clockwise);
//   position  `travel` x sin(2 pi u), or with `hop` a jump between -`travel` and +`travel` at each
//             half period (one beat per side);
//   scale     dips by `press` in the middle of each beat (a press), or with `ripple` grows from
//             nothing to 1 + `press` while it fades out (a tap's ring).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Graphic;
class RectTransform;
}  // namespace bp

class ControlHint : public bp::Component {
  BP_COMPONENT(ControlHint)
 public:
  float period = 2;     // seconds
  float phase = 0;      // 0 to 1, added to the cycle
  float swing = 0;      // degrees
  bp::Vec2 travel{0, 0};  // pixels
  bool hop = false;
  float press = 0;      // fraction of the scale
  bool ripple = false;

  // The pose at cycle phase u, relative to the rest pose.
  struct Pose {
    float angle = 0;        // degrees, clockwise on screen
    bp::Vec2 offset{0, 0};  // pixels
    float scale = 1;
    float alpha = 1;        // times the image's own alpha
  };
  Pose poseAt(float u) const;

  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t) {
    t.field("period", &ControlHint::period)
        .field("phase", &ControlHint::phase)
        .field("swing", &ControlHint::swing)
        .field("travel", &ControlHint::travel)
        .field("hop", &ControlHint::hop)
        .field("press", &ControlHint::press)
        .field("ripple", &ControlHint::ripple);
  }

 private:
  bp::Ref<bp::RectTransform> rect_;
  bp::Ref<bp::Graphic> graphic_;
  bp::Vec2 restPosition_{0, 0};
  bp::Vec3 restScale_{1, 1, 1};
  float restAlpha_ = 1;
  bool rested_ = false;
};

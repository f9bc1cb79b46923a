#pragma once
// The coupling of a trailer to its tractor: a stiff spring-damper between a point on the trailer
// (its kingpin, `pin`, in the trailer's own space) and a point on the tractor (`mount`, in the
// tractor's space), applied each physics step to both bodies. The physics layer has no joints;
// this keeps the two together within a centimetre or so under towing loads while leaving the
// trailer free to swing about the pin.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class Rigidbody;
}

class TrailerHitch : public bp::Component {
  BP_COMPONENT(TrailerHitch)
 public:
  bp::Ref<bp::Rigidbody> tractor;
  bp::Vec3 pin{0, 0, 0};
  bp::Vec3 mount{0, 0, 0};
  float stiffness = 1.0e6f;  // N/m
  float damping = 8.0e4f;    // N·s/m

  // Distance between the two points, m.
  float gap() const;

  void fixedUpdate() override;
  static void describe(bp::TypeBuilder& t);
};

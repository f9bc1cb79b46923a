#pragma once
// A capsule: a cylinder with hemispherical caps. `height` is the full length including the caps;
// `direction` is the local axis it lies along (0 = X, 1 = Y, 2 = Z).

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace bp {

class CapsuleCollider : public Collider {
  BP_COMPONENT(CapsuleCollider)
 public:
  ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void setRadius(float r);
  void setHeight(float h);
  void setDirection(int axis);

  static void describe(TypeBuilder& t) {
    describeBase(t);
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
  }

 protected:
  void validate() override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace bp

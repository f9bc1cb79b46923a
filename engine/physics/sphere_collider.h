#pragma once
// A sphere; its radius grows with the largest axis of the object's scale.

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace bp {

class SphereCollider : public Collider {
  BP_COMPONENT(SphereCollider)
 public:
  ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
  float radius() const { return radius_; }
  void setRadius(float r);  // refuses zero, negative and non-finite radii

  static void describe(TypeBuilder& t) {
    describeBase(t);
    t.field("radius", &SphereCollider::radius_);
  }

 protected:
  void validate() override;

 private:
  float radius_ = 0.5f;
};

}  // namespace bp

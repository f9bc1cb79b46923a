#pragma once
// A box: `size` is the full edge length along each local axis, before the object's scale.

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace bp {

class BoxCollider : public Collider {
  BP_COMPONENT(BoxCollider)
 public:
  ColliderShape shapeKind() const override { return ColliderShape::Box; }
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);

  static void describe(TypeBuilder& t) {
    describeBase(t);
    t.field("size", &BoxCollider::size_);
  }

 protected:
  void validate() override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace bp

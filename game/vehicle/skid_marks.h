#pragma once
// One per wheel: while the wheel slides sideways, leaves a skid-mark copy behind it (and a road
// effect on ground tagged "Road"). The copy is laid at the wheel's ground contact and, when it is a
// trail (the shipped skid mark is), lays its ribbon on the road along the slide and stops laying
// it when the slide ends. A slide starts above onSlip and ends at or below offSlip;
// between the two nothing changes, so a slip hovering near one threshold makes no trail of marks.
// The mark templates have no lifetime of their own, so each wheel keeps at most maxMarks of them
// (and of road effects): past that, a new slide takes the oldest one rather than a new copy.

#include <deque>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"

namespace bp {
class SceneObject;
class WheelCollider;
struct WheelHit;
}  // namespace bp

class SkidMarks : public bp::Component {
  BP_COMPONENT(SkidMarks)
 public:
  bp::Ref<bp::WheelCollider> CorrespondingCollider;
  bp::AssetRef<bp::Template> skidMarkPrefab;
  float onSlip = 0.07f;
  float offSlip = 0.01f;
  bool debug = false;
  bool skiding = false;
  bp::Ref<bp::SceneObject> skid;
  bp::Ref<bp::SceneObject> road;
  bp::AssetRef<bp::Template> roadFX;
  int maxMarks = 32;  // per wheel; 0 or less: no cap

  // Marks and road effects this wheel has left and still owns, oldest first.
  const std::deque<bp::Ref<bp::SceneObject>>& marks() const { return marks_; }
  const std::deque<bp::Ref<bp::SceneObject>>& roadEffects() const { return roads_; }

  void update() override;
  static void describe(bp::TypeBuilder& t);

 private:
  void follow(bp::SceneObject* mark, const bp::WheelHit& hit);
  // A copy of `t` at this wheel's ground contact as its child: a new one, or the oldest of `pool`
  // once it is full.
  bp::SceneObject* place(const bp::Template& t, std::deque<bp::Ref<bp::SceneObject>>& pool,
                         const bp::WheelHit& hit);

  std::deque<bp::Ref<bp::SceneObject>> marks_;
  std::deque<bp::Ref<bp::SceneObject>> roads_;
};

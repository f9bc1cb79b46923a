#include "game/vehicle/skid_marks.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"

using namespace bp;

void SkidMarks::describe(TypeBuilder& t) {
  t.field("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
      .field("skidMarkPrefab", &SkidMarks::skidMarkPrefab)
      .field("onSlip", &SkidMarks::onSlip)
      .field("offSlip", &SkidMarks::offSlip)
      .field("debug", &SkidMarks::debug)
      .field("roadFX", &SkidMarks::roadFX);
}

void SkidMarks::follow(SceneObject* mark) {
  if (!mark) return;
  mark->transform().setParent(nullptr);
  mark->transform().setPosition(transform().position());
}

void SkidMarks::update() {
  WheelCollider* wheel = CorrespondingCollider.get();
  if (!wheel) return;
  WheelHit hit;
  wheel->getGroundHit(hit);
  const float s = std::abs(hit.sidewaysSlip);
  if (debug) debugLog(std::to_string(hit.sidewaysSlip));

  if (s > onSlip) {
    if (!skiding) {
      const Vec3 p = transform().position();
      const Quat q = transform().rotation();
      skid = skidMarkPrefab ? engine().instantiate(*skidMarkPrefab, p, q, &gameObject()) : nullptr;
      if (SceneObject* m = skid.get()) m->setName("skid");
      // A road effect of an earlier slide stays where it was left.
      road = nullptr;
      if (roadFX && hit.collider && hit.collider->compareTag("Road"))
        road = engine().instantiate(*roadFX, p, q, &gameObject());
      skiding = true;
    } else {
      follow(skid.get());
      follow(road.get());
    }
  } else if (s <= offSlip && skiding) {
    skiding = false;
  }
}

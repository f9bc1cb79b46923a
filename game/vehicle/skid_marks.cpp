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
      .field("roadFX", &SkidMarks::roadFX)
      .field("maxMarks", &SkidMarks::maxMarks);
}

SceneObject* SkidMarks::place(const Template& t, std::deque<Ref<SceneObject>>& pool) {
  // Copies destroyed by someone else drop out of the count.
  std::erase_if(pool, [](const Ref<SceneObject>& r) { return !r; });
  const Vec3 p = transform().position();
  const Quat q = transform().rotation();
  SceneObject* o = nullptr;
  if (maxMarks > 0 && static_cast<int>(pool.size()) >= maxMarks) {
    o = pool.front().get();
    pool.pop_front();
    o->transform().setParent(&transform());
    o->transform().setPositionAndRotation(p, q);
  } else {
    o = engine().instantiate(t, p, q, &gameObject());
  }
  if (o) pool.emplace_back(o);
  return o;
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
      skid = skidMarkPrefab ? place(*skidMarkPrefab, marks_) : nullptr;
      if (SceneObject* m = skid.get()) m->setName("skid");
      // A road effect of an earlier slide stays where it was left.
      road = nullptr;
      if (roadFX && hit.collider && hit.collider->compareTag("Road")) road = place(*roadFX, roads_);
      skiding = true;
    } else {
      follow(skid.get());
      follow(road.get());
    }
  } else if (s <= offSlip && skiding) {
    // Left where they are: a slide that ended in its first frame still has them on the wheel,
    // which would carry them along for good.
    for (SceneObject* m : {skid.get(), road.get()})
      if (m) m->transform().setParent(nullptr);
    skiding = false;
  }
}

#include "game/vehicle/skid_marks.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/trail_renderer.h"

using namespace bp;

namespace {

// Where a mark lies: on the ground under the wheel when it touches it, else at the wheel.
Vec3 contactOf(const WheelHit& hit, const Vec3& wheel) { return hit.normal == Vec3{0} ? wheel : hit.point; }

// A mark that is a trail lays its ribbon on the surface the wheel touches.
void layOn(SceneObject* mark, const WheelHit& hit, bool emitting) {
  TrailRenderer* trail = mark ? mark->getComponent<TrailRenderer>() : nullptr;
  if (!trail) return;
  if (hit.normal != Vec3{0}) trail->setSurfaceNormal(hit.normal);
  trail->emitting = emitting;
}

}  // namespace

void SkidMarks::describe(TypeBuilder& t) {
  t.needs("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
      .needs("skidMarkPrefab", &SkidMarks::skidMarkPrefab)
      .field("onSlip", &SkidMarks::onSlip)
      .field("offSlip", &SkidMarks::offSlip)
      .field("debug", &SkidMarks::debug)
      .field("roadFX", &SkidMarks::roadFX)
      .field("maxMarks", &SkidMarks::maxMarks);
}

SceneObject* SkidMarks::place(const Template& t, std::deque<Ref<SceneObject>>& pool, const WheelHit& hit) {
  // Copies destroyed by someone else drop out of the count.
  std::erase_if(pool, [](const Ref<SceneObject>& r) { return !r; });
  const Vec3 p = contactOf(hit, transform().position());
  const Quat q = transform().rotation();
  SceneObject* o = nullptr;
  if (maxMarks > 0 && static_cast<int>(pool.size()) >= maxMarks) {
    o = pool.front().get();
    pool.pop_front();
    o->transform().setParent(&transform());
    o->transform().setPositionAndRotation(p, q);
    // A reused trail starts a new path where it is put down.
    if (auto* trail = o->getComponent<TrailRenderer>()) trail->clear();
  } else {
    o = engine().instantiate(t, p, q, &gameObject());
  }
  if (o) pool.emplace_back(o);
  layOn(o, hit, true);
  return o;
}

void SkidMarks::follow(SceneObject* mark, const WheelHit& hit) {
  if (!mark) return;
  mark->transform().setParent(nullptr);
  mark->transform().setPosition(contactOf(hit, transform().position()));
  layOn(mark, hit, true);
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
      skid = skidMarkPrefab ? place(*skidMarkPrefab, marks_, hit) : nullptr;
      if (SceneObject* m = skid.get()) m->setName("skid");
      // A road effect of an earlier slide stays where it was left.
      road = nullptr;
      if (roadFX && hit.collider && hit.collider->compareTag("Road")) road = place(*roadFX, roads_, hit);
      skiding = true;
    } else {
      follow(skid.get(), hit);
      follow(road.get(), hit);
    }
  } else if (s <= offSlip && skiding) {
    // Left where they are: a slide that ended in its first frame still has them on the wheel,
    // which would carry them along for good. A trail stops laying its ribbon here.
    for (SceneObject* m : {skid.get(), road.get()}) {
      if (!m) continue;
      m->transform().setParent(nullptr);
      layOn(m, hit, false);
    }
    skiding = false;
  }
}

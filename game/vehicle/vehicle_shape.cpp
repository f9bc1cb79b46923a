#include "game/vehicle/vehicle_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/trailer.h"
#include "game/vehicle/trailer_hitch.h"

namespace {

// The largest solid box on the object itself: the body, not a marker trigger.
bool bodyBox(bp::SceneObject& o, BodyBox& out) {
  // Starting at zero with a strict comparison rejects flat boxes and keeps the first of equal
  // volumes; out is untouched when nothing qualifies.
  float best = 0;
  for (bp::BoxCollider* b : o.getComponents<bp::BoxCollider>()) {
    if (b->isTrigger() || !b->enabled()) continue;
    const bp::Vec3 s = b->size() * o.transform().localScale();
    const float volume = std::abs(s.x * s.y * s.z);
    if (volume <= best) continue;
    best = volume;
    out.centre = b->center();
    out.size = glm::abs(s);
  }
  return best > 0;
}

}  // namespace

VehicleShape measureVehicle(CarController& car) {
  VehicleShape v;
  bp::SceneObject& o = car.gameObject();
  const bp::Transform& t = o.transform();
  bp::Vec3 local[4];
  for (int i = 0; i < 4; ++i) {
    bp::WheelCollider* w = car.Wheel_Colliders.size() > static_cast<size_t>(i) ? car.Wheel_Colliders[i].get() : nullptr;
    // valid is still false here, though earlier wheels may already be filled in.
    if (!w) return v;
    local[i] = t.inverseTransformPoint(w->transform().position());
    v.wheels[static_cast<size_t>(i)] = bp::Vec2(local[i].x, local[i].z);
    bp::Vec3 centre;
    bp::Quat turn;
    w->getWorldPose(centre, turn);
    const float bottom = t.inverseTransformPoint(centre).y - w->radius();
    // The first wheel seeds the minimum; starting from the default 0 would hide bottoms that are
    // all above the origin.
    v.groundY = i == 0 ? bottom : std::min(v.groundY, bottom);
  }
  v.frontAxleZ = (local[0].z + local[1].z) * 0.5f;
  v.rearAxleZ = (local[2].z + local[3].z) * 0.5f;
  v.track = std::abs(local[1].x - local[0].x);
  v.body = car.m_Rigidbody.get();
  if (!bodyBox(o, v.box)) {
    // No box: the wheels' outline stands in for the body.
    v.box.centre = bp::Vec3(0, local[0].y, (v.frontAxleZ + v.rearAxleZ) * 0.5f);
    // With a track of 1.5 and a wheelbase of 2.6 this gives 1.8 x 1.0 x 4.1, reaching 0.75 m past
    // each axle.
    v.box.size = bp::Vec3(v.track + 0.3f, 1.0f, v.wheelbase() + 1.5f);
  }
  // The wheelbase is signed, so a rear axle ahead of the front one also fails.
  v.valid = v.wheelbase() > 0.1f;

  // A trailer is the body whose hitch names this vehicle's body as its tractor.
  for (bp::Component* c : car.engine().enabledOfType<TrailerHitch>()) {
    auto* hitch = static_cast<TrailerHitch*>(c);
    // Without the null check, a car with no body would match a hitch with no tractor.
    if (!v.body || hitch->tractor.get() != v.body) continue;
    bp::SceneObject& to = hitch->gameObject();
    TrailerShape& tr = v.trailer;
    tr.object = &to;
    tr.body = to.getComponent<bp::Rigidbody>();
    bodyBox(to, tr.box);
    tr.pinZ = hitch->pin.z;
    tr.hitchZ = hitch->mount.z;
    if (Trailer* tw = to.getComponent<Trailer>()) {
      float zSum = 0, xMin = 0, xMax = 0;
      int n = 0;
      for (auto& w : tw->Wheel_Colliders) {
        if (!w) continue;
        const bp::Vec3 p = to.transform().inverseTransformPoint(w->transform().position());
        zSum += p.z;
        // The first wheel sets both extremes, so the initial 0 can't widen the track.
        xMin = n == 0 ? p.x : std::min(xMin, p.x);
        xMax = n == 0 ? p.x : std::max(xMax, p.x);
        ++n;
      }
      if (n > 0) {
        tr.axleZ = zSum / static_cast<float>(n);
        tr.track = xMax - xMin;
      }
    }
    break;
  }
  return v;
}

void refreshGround(CarController& car, VehicleShape& shape) {
  const bp::Transform& t = car.transform();
  float sum = 0;
  int n = 0;
  for (const auto& w : car.Wheel_Colliders) {
    bp::WheelHit hit;
    if (w && w->getGroundHit(hit)) {
      sum += t.inverseTransformPoint(hit.point).y;
      ++n;
    }
  }
  if (n > 0) shape.groundY = sum / static_cast<float>(n);
}

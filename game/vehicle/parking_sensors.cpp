/*
 * Measures the free distance around a slow vehicle with rays from both bumpers and turns the
 * nearest gap into beeps. Each frame update() finds the vehicle, refreshes its ground height, lets
 * sense() fill gaps_ for both ends, picks one bumper and passes the frame time to beep(). kClear
 * is the shared mark for nothing near: it fills gaps_ when sensing stops, silences a bumper, and
 * primes sinceBeep_ so the next beep is immediate.
 */
#include "game/vehicle/parking_sensors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"

using namespace bp;

namespace {

// The corner zones look out past the bumper's ends, as the sensors on a real bumper's corners do.
constexpr float kCornerTurn = 0.6f;  // radians, about 35 degrees
// The casts start this far inside the bumper, so a thing already touching it still reads 0.
constexpr float kInset = 0.05f;
// Moving slower than this (m/s) keeps the bumper chosen last.
constexpr float kMoving = 0.1f;

// How far zone i looks away from straight ahead (radians).
float zoneTurn(int i) { return i == 0 ? -kCornerTurn : i == ParkingSensors::kZones - 1 ? kCornerTurn : 0.0f; }

}  // namespace

void ParkingSensors::describe(TypeBuilder& t) {
  t.field("vehicle", &ParkingSensors::vehicle)
      .field("range", &ParkingSensors::range)
      .field("amberBelow", &ParkingSensors::amberBelow)
      .field("redBelow", &ParkingSensors::redBelow)
      .field("sensorHeight", &ParkingSensors::sensorHeight)
      .field("slowerThan", &ParkingSensors::slowerThan)
      .field("longestInterval", &ParkingSensors::longestInterval)
      .field("shortestInterval", &ParkingSensors::shortestInterval)
      .field("volume", &ParkingSensors::volume)
      .field("frontClip", &ParkingSensors::frontClip)
      .field("rearClip", &ParkingSensors::rearClip);
}

// The interval grows linearly with the gap: shortestInterval just above kContinuous,
// longestInterval towards range, and their mean halfway between. Zero means a held tone and kClear
// means silence; beep() tests for exactly these two values.
float ParkingSensors::beepInterval(float g) const {
  if (!(g < range)) return kClear;  // NaN is clear too
  if (g <= kContinuous) return 0;
  const float share = (g - kContinuous) / std::max(range - kContinuous, 1e-3f);
  return shortestInterval + (longestInterval - shortestInterval) * share;
}

// Limits are exclusive, so a gap equal to redBelow is already amber. Red is tested first because a
// red gap normally lies below amberBelow too.
ParkingSensors::Zone ParkingSensors::zoneOf(float g) const {
  if (!(g < range)) return Zone::Clear;
  if (g < redBelow) return Zone::Red;
  if (g < amberBelow) return Zone::Amber;
  return Zone::Green;
}

float ParkingSensors::nearest(Bumper b) const {
  float n = kClear;
  for (float g : gaps_[b]) n = std::min(n, g);
  return n;
}

void ParkingSensors::start() {
  for (auto& row : gaps_) row.fill(kClear);
  sources_[Front] = addFlatSource(gameObject());
  sources_[Rear] = addFlatSource(gameObject());
  // Clips named by default (not by the scene) are loaded here.
  for (ClipName* c : {&frontClip, &rearClip})
    if (!c->ptr && !c->name.empty()) c->ptr = engine().assets().load<AudioClip>(c->name);
  sources_[Front]->clip = frontClip;
  sources_[Rear]->clip = rearClip;
  for (const SoundRef& s : sources_) s->volume = volume;
}

// The vehicle is measured once and kept while its object stays active; only then is the scene
// searched again. An invalid shape is remembered as well, and reports false without a new
// measurement.
bool ParkingSensors::findVehicle() {
  if (car_ && car_->gameObject().activeInHierarchy()) return shape_.valid;
  car_ = nullptr;
  SceneObject* v = vehicle.get() ? vehicle.get() : engine().findWithTag("Player");
  CarController* c = v ? v->getComponent<CarController>() : nullptr;
  if (!c) return false;
  car_ = c;
  shape_ = measureVehicle(*c);
  return shape_.valid;
}

void ParkingSensors::update() {
  const bool on = keys::isYes(keys::get(engine().service<Store>(), keys::ParkingSensors));
  Rigidbody* body = nullptr;
  if (on && findVehicle()) body = car_->m_Rigidbody.get();
  const bool frozen = time().timeScale() <= 0 || !body || body->isKinematic();
  // The order matters: car_ is read only after the tests before it have shown that a vehicle with
  // a body was found. The conversion goes through m/s to km/h, so 10 m/s compares as 36 with
  // slowerThan.
  if (!on || frozen || car_->CurrentSpeed() / CarController::kMphPerMs * 3.6f > slowerThan) {
    for (auto& row : gaps_) row.fill(kClear);
    sensing_ = false;
    silence();
    return;
  }
  sensing_ = true;
  refreshGround(*car_, shape_);
  sense();
  // The bumper that beeps: the gear says it when a driver's input is in play, else the motion.
  const CarInput* input = nullptr;
  // Only a started input that drives this very car counts; otherwise the direction of travel
  // decides.
  for (Component* c : engine().enabledOfType<CarInput>()) {
    auto* ci = static_cast<CarInput*>(c);
    if (ci->started && ci->carController.get() == car_.get()) input = ci;
  }
  const float along = glm::dot(body->velocity(), car_->transform().forward());
  if (input) beeping_ = input->ReverseGear ? Rear : Front;
  else if (along < -kMoving) beeping_ = Rear;
  else if (along > kMoving) beeping_ = Front;
  beep(time().deltaTime());
}

void ParkingSensors::sense() {
  const Transform& t = car_->transform();
  const float sensorY = t.transformPoint(Vec3(0, shape_.groundY, 0)).y + sensorHeight;
  std::array<LineSegment, 2 * kZones> rays;
  // Forward along ±z, the corners turned out to their side.
  static const std::array<float, kZones> turnSin = [] {
    std::array<float, kZones> s{};
    for (int i = 0; i < kZones; ++i) s[static_cast<size_t>(i)] = std::sin(zoneTurn(i));
    return s;
  }();
  static const std::array<float, kZones> turnCos = [] {
    std::array<float, kZones> c{};
    for (int i = 0; i < kZones; ++i) c[static_cast<size_t>(i)] = std::cos(zoneTurn(i));
    return c;
  }();
  // Lays one bumper's rays; outward is +1 for the front and -1 for the rear, and flips both the
  // ray direction and the inset.
  auto lay = [&](Bumper b, const Transform& frame, const BodyBox& box, float z, float outward) {
    const Mat4& toWorld = frame.localToWorldMatrix();
    const Quat turned = frame.rotation();
    for (int i = 0; i < kZones; ++i) {
      // Each ray starts at the middle of its equal share of the width: four zones across 2 m would
      // start 0.25, 0.75, 1.25 and 1.75 m from the left side.
      const float x = box.left() + box.size.x * (static_cast<float>(i) + 0.5f) / kZones;
      const Vec3 dir(turnSin[static_cast<size_t>(i)], 0, outward * turnCos[static_cast<size_t>(i)]);
      Vec3 from = Vec3(toWorld * Vec4(x, 0, z - outward * kInset, 1.0f));
      from.y = sensorY;
      Vec3 d = turned * dir;
      // Flattened so the rays stay level when the vehicle pitches or rolls; a direction with
      // almost no horizontal part falls back to the frame's own forward axis.
      d.y = 0;
      const float len = glm::length(d);
      d = len > 1e-6f ? d / len : frame.forward() * outward;
      rays[static_cast<size_t>(b * kZones + i)] = {from, from + d * (range + kInset)};
    }
  };
  lay(Front, t, shape_.box, shape_.box.front(), 1.0f);
  const TrailerShape& tr = shape_.trailer;
  // An active trailer takes over the rear rays, since its end is then the rear of the whole
  // combination.
  if (tr.object && tr.object->activeInHierarchy())
    lay(Rear, tr.object->transform(), tr.box, tr.box.rear(), -1.0f);
  else
    lay(Rear, t, shape_.box, shape_.box.rear(), -1.0f);

  std::array<RaycastHit, 2 * kZones> hits;
  const std::array<const Rigidbody*, 2> self{shape_.body, shape_.trailer.body};
  if (PhysicsWorld* world = engine().service<PhysicsWorld>()) {
    world->linecasts(rays, hits, self);
  } else {
    for (auto& h : hits) h.distance = kClear;
  }
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < kZones; ++i) {
      const float d = hits[static_cast<size_t>(b * kZones + i)].distance;
      // The inset is taken off again: a hit 0.30 m along the ray is a gap of 0.25 m, and one at
      // 0.03 m reads 0.
      gaps_[static_cast<size_t>(b)][static_cast<size_t>(i)] = d < kClear ? std::max(0.0f, d - kInset) : kClear;
    }
}

void ParkingSensors::beep(float dt) {
  for (int b = 0; b < 2; ++b) {
    AudioSource* s = sources_[static_cast<size_t>(b)].get();
    if (!s) continue;
    // The bumper that is not chosen is treated as clear, so a change of gear stops its sound in
    // the same frame.
    const float interval = b == beeping_ ? beepInterval(nearest(static_cast<Bumper>(b))) : kClear;
    if (interval == kClear) {
      if (s->isPlaying()) s->stop();
      s->loop = false;
      sinceBeep_[static_cast<size_t>(b)] = kClear;  // the first beep comes at once
      continue;
    }
    if (interval == 0) {
      // Starts the held tone only if it is not already sounding, as restarting it every frame
      // would break it up.
      if (!s->loop || !s->isPlaying()) {
        s->loop = true;
        s->play();
      }
      sinceBeep_[static_cast<size_t>(b)] = 0;
      continue;
    }
    if (s->loop) {  // out of the held tone: back to beeps
      s->loop = false;
      s->stop();
    }
    float& since = sinceBeep_[static_cast<size_t>(b)];
    since += dt;
    // With an interval of 0.5 s and frames of 0.2 s, the beep comes on the third frame, at 0.6;
    // the count then restarts from 0.
    if (since >= interval) {
      s->play();
      since = 0;
    }
  }
}

void ParkingSensors::silence() {
  for (size_t b = 0; b < sources_.size(); ++b) {
    if (AudioSource* s = sources_[b].get()) {
      if (s->isPlaying()) s->stop();
      s->loop = false;
    }
    sinceBeep_[b] = kClear;
  }
}

// update() no longer runs once this is disabled, so a looping tone has to be stopped here.
void ParkingSensors::onDisable() { silence(); }

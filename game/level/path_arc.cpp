/*
 * Predicts where the wheels will run and draws the result as coloured ribbons. Each late update
 * finds the vehicle, feeds its motion to the turn estimate, picks a direction and fills one point
 * list per track; build then turns the lists into a single mesh. The lists are the only link
 * between the two halves, so clearing them and building again is how the lines are taken away. The
 * mesh sits on a separate scene object that this component creates when first needed and destroys
 * at its own end.
 */
#include "game/level/path_arc.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ribbon.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"

using namespace bp;

namespace {

constexpr float kLift = 0.025f;  // above the road and its markings
constexpr float kStep = 0.1f;    // m between the lines' points
constexpr float kMoving = 0.1f;  // m/s: slower keeps the direction shown last

}  // namespace

void PathArc::describe(TypeBuilder& t) {
  t.field("vehicle", &PathArc::vehicle)
      .field("input", &PathArc::input)
      .field("length", &PathArc::length)
      .field("width", &PathArc::width)
      .field("material", &PathArc::material);
}

// Straight ahead counts as a right turn, giving wheels 0 and 3. Trailer tracks have no wheel here
// and get -1, which must not be used as an index; predict asks only for the two vehicle tracks.
int PathArc::wheelOf(Track t) const {
  // Turning right the left front wheel runs outermost and the right rear innermost.
  const bool right = steer_ >= 0;
  if (t == OuterFront) return right ? 0 : 1;
  if (t == InnerRear) return right ? 3 : 2;
  return -1;
}

void PathArc::start() { mesh_ = std::make_shared<Mesh>(); }

// Creates the object on first use and again if the reference has become empty; otherwise the same
// one is returned.
SceneObject* PathArc::drawing() {
  if (SceneObject* o = drawing_.get()) return o;
  SceneObject& o = gameObject().scene().createObject("PathArcLines");
  auto& r = o.addComponent<MeshRenderer>();
  r.castShadows = false;
  r.receiveShadows = false;
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  mesh_->name = "path arc";
  r.setMesh(mesh_);
  std::shared_ptr<Material> m = material.ptr;
  if (!m) m = engine().assets().load<Material>("materials/path_arc.json");
  if (m) r.setSharedMaterial(m);
  drawing_ = &o;
  return &o;
}

bool PathArc::findVehicle() {
  // A known vehicle is kept while it stays active and is not measured again, so a shape found
  // invalid keeps the lines off until another vehicle is looked up.
  if (car_ && car_->gameObject().activeInHierarchy()) return shape_.valid;
  car_ = nullptr;
  SceneObject* v = vehicle.get() ? vehicle.get() : engine().findWithTag("Player");
  CarController* c = v ? v->getComponent<CarController>() : nullptr;
  if (!c) return false;
  car_ = c;
  shape_ = measureVehicle(*c);
  return shape_.valid;
}

bool PathArc::goingBack(const CarInput* in) const {
  // Once the input has started its gear decides, even at rest. Before that the speed along the
  // vehicle's forward axis does: -0.3 m/s means backwards, while 0.05 is within kMoving and keeps
  // the last direction.
  if (in && in->started) return in->ReverseGear;
  const Rigidbody* body = car_->m_Rigidbody.get();
  if (!body) return reversing_;
  const float along = glm::dot(body->velocity(), car_->transform().forward());
  return along < -kMoving ? true : along > kMoving ? false : reversing_;
}

void PathArc::lateUpdate() {
  CarInput* in = input.get();
  if (!in) {
    const auto& all = engine().enabledOfType<CarInput>();
    in = all.empty() ? nullptr : static_cast<CarInput*>(all.front());
  }
  // The setting is tested first, so no vehicle is searched for while it is off. The steps below
  // use car_ unchecked and rely on findVehicle having succeeded.
  showing_ = keys::isYes(keys::get(engine().service<Store>(), keys::PathArc)) && findVehicle();
  if (showing_)
    if (const Rigidbody* body = car_->m_Rigidbody.get())
      turn_.observe(shape_, car_->transform(), body->velocity(), body->angularVelocity().y, car_->m_SteerAngle,
                    time().deltaTime());
  if (showing_) {
    refreshGround(*car_, shape_);
    reversing_ = goingBack(in);
    predict();
  } else {
    for (auto& t : tracks_) t.clear();
  }
  // Also runs when nothing is shown, since the emptied lists must reach the mesh to remove the old
  // lines.
  build();
}

void PathArc::predict() {
  const Transform& t = car_->transform();
  steer_ = car_->m_SteerAngle;
  PathSetup setup = pathSetup(shape_, t, steer_);
  turn_.apply(setup, reversing_);
  // A negative distance asks for the path backwards: the default length gives -6 m in reverse, at
  // points 0.1 m apart.
  const std::vector<PathPose> poses = predictPath(setup, reversing_ ? -length : length, kStep);
  for (Track k : {OuterFront, InnerRear}) {
    const std::vector<Vec2> path = vehiclePointPath(setup, poses, shape_.wheels[static_cast<size_t>(wheelOf(k))]);
    auto& out = tracks_[k];
    out.clear();
    for (const Vec2& p : path) out.push_back(groundPoint(shape_, t, p, kLift));
  }
  const bool towing = setup.trailerLength > 0;
  for (Track k : {TrailerOuter, TrailerInner}) {
    auto& out = tracks_[k];
    out.clear();
    if (!towing) continue;
    // The trailer's wheels on the outside and the inside of the turn.
    const float half = shape_.trailer.track * 0.5f;
    // The outside of a right turn is the left side, at negative x. With a track of 2 m, steering
    // right puts the outer line at -1 and the inner at 1; steering left swaps them.
    const float x = (k == TrailerOuter) == (steer_ >= 0) ? -half : half;
    for (const Vec2& p : trailerPointPath(poses, Vec2(x, 0))) out.push_back(groundPoint(shape_, t, p, kLift));
  }
}

void PathArc::build() {
  if (!drawing()) return;
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  std::vector<RibbonPoint> pts;
  for (size_t k = 0; k < tracks_.size(); ++k) {
    pts.clear();
    const size_t n = tracks_[k].size();
    for (size_t i = 0; i < n; ++i) {
      // Fading out towards the far end.
      Color c = colors[k];
      // An alpha of 0.85 falls to 0.34 at the last point. The max avoids dividing by zero when a
      // track has a single point.
      c.a *= 1.0f - 0.6f * static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1));
      pts.push_back({tracks_[k][i], Vec3(0, 1, 0), c});
    }
    appendRibbon(m, pts, width);
  }
  m.recalculateBounds();
  ++m.version;
}

void PathArc::onDisable() {
  for (auto& t : tracks_) t.clear();
  showing_ = false;
  // Rebuilds from the emptied lists so no lines stay behind. The drawing_ test matters because
  // build would otherwise create the object just to show nothing.
  if (mesh_ && drawing_) build();
}

void PathArc::onDestroy() {
  if (SceneObject* o = drawing_.get()) engine().destroy(*o);
}

/*
 * Decides each frame whether the picture shows, finds room for it, and sets up the camera and the
 * guide lines. lateUpdate drives it all: it checks the saved switch, the gear and the vehicle,
 * then place picks a rectangle clear of controlRects. Only then does it refresh the ground, fit
 * and enable the camera, mount it and build the lines. If a check fails or no room is found, hide
 * switches it off, and the next frame tries again. car_ and shape_ carry the vehicle and its
 * measurements between frames.
 */
#include "game/camera/reversing_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/buttonset_game_play.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"

using namespace bp;

namespace {

// Guide lines lie this far above the ground, so they never sink into it.
constexpr float kLift = 0.02f;
// The camera sits this far behind the bumper, so the body never fills the picture.
constexpr float kBehind = 0.12f;

// Rectangles that only touch do not overlap, so a gap of exactly the margin is enough.
bool overlaps(const Vec4& a, const Vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

void ReversingCamera::describe(TypeBuilder& t) {
  t.field("vehicle", &ReversingCamera::vehicle)
      .field("input", &ReversingCamera::input)
      .field("controls", &ReversingCamera::controls)
      .field("keepClear", &ReversingCamera::keepClear)
      .field("widthShare", &ReversingCamera::widthShare)
      .field("aspect", &ReversingCamera::aspect)
      .field("margin", &ReversingCamera::margin)
      .field("pitch", &ReversingCamera::pitch)
      .field("mountHeight", &ReversingCamera::mountHeight)
      .field("guideLength", &ReversingCamera::guideLength);
}

Camera* ReversingCamera::camera() const { return gameObject().getComponent<Camera>(); }

// A 1920 x 1080 screen with the default share and aspect asks for 576 x 360; the first spot is
// then x 24, y 338.4. The later sizes are 460.8 x 288 and 368.64 x 230.4. out is left as it was
// when nothing fits.
bool ReversingCamera::place(Vec2 screen, Vec2 size, float margin, const std::vector<Vec4>& avoid, Vec4& out) {
  // From the likeliest free place on a driving HUD (the left side, between the labels and the
  // arrows) round to the others; each size tried everywhere before a smaller one.
  for (float shrink : {1.0f, 0.8f, 0.64f}) {
    const Vec2 p = size * shrink;
    const Vec2 spots[] = {
        {margin * 1.5f, screen.y * 0.48f - p.y * 0.5f},          // left, middle
        {(screen.x - p.x) * 0.5f, screen.y - 96 - p.y},          // top, below the clock
        {screen.x - p.x - margin * 1.5f, screen.y * 0.5f - p.y * 0.5f},  // right, middle
        {margin * 1.5f, screen.y - p.y - margin * 1.5f},         // top left
        {(screen.x - p.x) * 0.5f, screen.y * 0.55f - p.y * 0.5f},  // the middle
    };
    for (const Vec2& s : spots) {
      const Vec4 r(s.x, s.y, p.x, p.y);
      if (r.x < 0 || r.y < 0 || r.x + r.z > screen.x || r.y + r.w > screen.y) continue;
      const Vec4 grown(r.x - margin, r.y - margin, r.z + 2 * margin, r.w + 2 * margin);
      if (std::none_of(avoid.begin(), avoid.end(), [&](const Vec4& a) { return overlaps(grown, a); })) {
        out = r;
        return true;
      }
    }
  }
  return false;
}

void ReversingCamera::start() {
  if (Camera* c = camera()) c->setEnabled(false);
}

// The vehicle is measured once, when found, and the result kept while it stays active. One whose
// shape is not valid is therefore not measured again each frame; after a vehicle is switched off,
// the search starts anew.
bool ReversingCamera::findVehicle() {
  if (car_ && car_->gameObject().activeInHierarchy()) return shape_.valid;
  car_ = nullptr;
  SceneObject* v = vehicle.get() ? vehicle.get() : engine().findWithTag("Player");
  CarController* c = v ? v->getComponent<CarController>() : nullptr;
  if (!c) return false;
  car_ = c;
  shape_ = measureVehicle(*c);
  return shape_.valid;
}

CarInput* ReversingCamera::findInput() {
  if (CarInput* i = input.get()) return i;
  const auto& all = engine().enabledOfType<CarInput>();
  return all.empty() ? nullptr : static_cast<CarInput*>(all.front());
}

std::vector<Vec4> ReversingCamera::controlRects() {
  std::vector<Vec4> out;
  auto add = [&](const RectTransform& r) {
    const auto c = r.worldCorners();
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& p : c) {
      lo = glm::min(lo, Vec2(p));
      hi = glm::max(hi, Vec2(p));
    }
    // A control turned on the screen counts by its upright bounding box; one without area takes no
    // room.
    if (hi.x > lo.x && hi.y > lo.y) out.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  };
  buttonsetGamePlay* set = controls.get();
  if (!set) {
    const auto& all = engine().enabledOfType<buttonsetGamePlay>();
    set = all.empty() ? nullptr : static_cast<buttonsetGamePlay*>(all.front());
  }
  // Each control where the layout put it, with everything drawn under it (the arrows' pair).
  if (set)
    for (const auto& b : set->btn)
      if (SceneObject* o = b.get(); o && o->activeInHierarchy())
        for (RectTransform* r : o->getComponentsInChildren<RectTransform>()) add(*r);
  for (const auto& k : keepClear)
    if (RectTransform* r = k.get(); r && r->gameObject().activeInHierarchy()) add(*r);
  return out;
}

void ReversingCamera::lateUpdate() {
  Camera* cam = camera();
  CarInput* in = findInput();
  // findVehicle comes last, so the search and measuring wait until the reverse gear is in. It must
  // also succeed before car_ is used below.
  const bool wanted = cam && keys::isYes(keys::get(engine().service<Store>(), keys::ReversingCamera)) && in &&
                      in->started && in->ReverseGear && findVehicle();
  // Done before a place is sought, so turn_ keeps following the motion even while no room is free.
  if (wanted)
    if (const Rigidbody* body = car_->m_Rigidbody.get())
      turn_.observe(shape_, car_->transform(), body->velocity(), body->angularVelocity().y, car_->m_SteerAngle,
                    time().deltaTime());
  const Screen& screen = engine().screen();
  const Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const float w = std::round(size.x * widthShare);
  if (!wanted || !place(size, Vec2(w, std::round(w / aspect)), margin, controlRects(), picture_)) {
    hide();
    return;
  }
  showing_ = true;
  // Must come before mount and buildGuides, which take ground points from shape_.
  refreshGround(*car_, shape_);
  // The camera takes fractions of the screen: 576 px of 1920 is 0.3.
  cam->rect = Vec4(picture_.x / size.x, picture_.y / size.y, picture_.z / size.x, picture_.w / size.y);
  cam->setEnabled(true);
  mount();
  buildGuides();
}

void ReversingCamera::mount() {
  const Transform& t = car_->transform();
  const TrailerShape& tr = shape_.trailer;
  const bool towing = tr.object && tr.object->activeInHierarchy();
  const Transform& frame = towing ? tr.object->transform() : t;
  const BodyBox& box = towing ? tr.box : shape_.box;
  const float ground = groundPoint(shape_, t, Vec2(0)).y;
  const float top = frame.transformPoint(Vec3(0, box.centre.y + box.size.y * 0.5f, 0)).y;
  Vec3 p = frame.transformPoint(Vec3(box.centre.x, 0, box.rear() - kBehind));
  // At most mountHeight and 0.1 m under the body's top, but not below 0.3 m: a top 0.8 m up gives
  // 0.7, one 0.35 m up gives 0.3.
  p.y = ground + std::max(0.3f, std::min(mountHeight, top - ground - 0.1f));
  transform().setPositionAndRotation(p, frame.rotation() * eulerToQuat(Vec3(pitch, 180, 0)));
}

void ReversingCamera::buildGuides() {
  const Transform& t = car_->transform();
  PathSetup setup = pathSetup(shape_, t, car_->m_SteerAngle);
  turn_.apply(setup, true);
  const bool towing = setup.trailerLength > 0;
  // A little further than the lines, so the bumper's own start is covered in a tight turn.
  const std::vector<PathPose> poses = predictPath(setup, -guideLength, 0.05f);
  const BodyBox& box = towing ? shape_.trailer.box : shape_.box;
  for (int side = 0; side < 2; ++side) {
    const Vec2 corner(side == 0 ? box.left() : box.right(), box.rear());
    // The trailer's path is followed from its axle, so the corner is given relative to that.
    const std::vector<Vec2> path = towing ? trailerPointPath(poses, corner - Vec2(0, shape_.trailer.axleZ))
                                          : vehiclePointPath(setup, poses, corner);
    std::vector<Vec3>& edge = edges_[static_cast<size_t>(side)];
    edge.clear();
    for (const Vec2& p : path) edge.push_back(groundPoint(shape_, t, p, kLift));
  }
  // An empty edge has no last point, and size() - 1 below would wrap to a huge number.
  if (edges_[0].empty() || edges_[1].empty()) return;
  for (size_t m = 0; m < kMarks.size(); ++m) {
    // Points are asked for every 0.05 m, so the marks fall on points 10, 20 and 40. With
    // guideLength under 2 m the far mark moves to the last point.
    const size_t i = std::min(edges_[0].size() - 1, static_cast<size_t>(std::lround(kMarks[m] / 0.05f)));
    marks_[m] = {edges_[0][i], edges_[1][i]};
  }
}

void ReversingCamera::hide() {
  showing_ = false;
  if (Camera* c = camera()) c->setEnabled(false);
  // Readers of edges() get no lines left over from the last picture.
  for (auto& e : edges_) e.clear();
}

void ReversingCamera::onDisable() { hide(); }

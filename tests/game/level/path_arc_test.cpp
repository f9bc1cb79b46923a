// The wheel path: the lines bend the way the wheels are turned, forwards and backwards, and they
// are where the wheels then go, measured by driving at a walking pace.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/wheel_collider.h"
#include "engine/store/store.h"
#include "game/level/path_arc.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/trailer.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

namespace {

// Puts a vehicle template and one PathArc into a generated driving scene and moves the car through
// its own controls. Looping tests make a new one per case, so speed and wheel angle don't carry
// over.
struct ArcDrive : Drive {
  void start(const std::string& templ, bool on = true) {
    // Stored before the scene loads, so the switch is already there when the component first looks
    // for it. With `on` false nothing is written and the default applies.
    if (on) engine->service<Store>()->setInt(keys::PathArc.name, keys::Yes);
    load(driveScene(templ, "", R"(, {"name": "Arc", "components": [{"type": "PathArc"}]})"));
    settle(0.5f);
  }
  PathArc& arc() { return *engine->find("Arc")->getComponent<PathArc>(); }
  float along() { return glm::dot(body().velocity(), vehicle->transform().forward()); }
  // One frame at about `speed` m/s, forwards or backwards, the steering held.
  void roll(float steer, bool reverse, float speed) {
    // Speed in the wanted direction: at -0.3 m/s along the car, reversing gives v = 0.3. The pedal
    // is either full or released, and rolling the wrong way makes v negative, which means full
    // pedal.
    const float v = reverse ? -along() : along();
    const float pedal = v < speed ? 1.0f : 0.0f;
    car->Move(steer, reverse ? 0.0f : pedal, reverse ? -pedal : 0.0f, 0);
    engine->frame(1.0 / 60.0);
  }
  Vec3 local(const Vec3& world) { return vehicle->transform().inverseTransformPoint(world); }
};

// Distance on the ground from p to the polyline.
float offPath(const Vec3& p, const std::vector<Vec3>& line) {
  // A line of fewer than two points has no segment and returns this huge value, so an empty track
  // fails a distance limit instead of passing it.
  float best = 1e9f;
  const Vec2 q(p.x, p.z);
  for (size_t i = 1; i < line.size(); ++i) {
    const Vec2 a(line[i - 1].x, line[i - 1].z), b(line[i].x, line[i].z);
    const Vec2 ab = b - a;
    // The clamp measures to the segment, not to its endless extension: for a = (0, 0), b = (4, 0),
    // q = (5, 1), 20 / 16 = 1.25 becomes 1 and the distance is 1.41, to b. The floor on the
    // divisor keeps two equal points from dividing by zero.
    const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

Vec3 contact(WheelCollider& w) {
  WheelHit hit;
  if (w.getGroundHit(hit)) return hit.point;
  Vec3 p;
  Quat r;
  w.getWorldPose(p, r);
  return p;
}

}  // namespace

TEST(PathArc, BendsTheWayTheWheelsAreTurnedForwardsAndBackwards) {
  struct Case {
    float steer;
    bool reverse;
  };
  for (const Case& c : {Case{-1, false}, Case{1, false}, Case{0, false}, Case{-1, true}, Case{1, true}, Case{0, true}}) {
    SCOPED_TRACE(std::to_string(c.steer) + (c.reverse ? " reverse" : " forward"));
    ArcDrive d;
    d.start("Car0");
    for (int i = 0; i < 30; ++i) d.roll(c.steer, c.reverse, 0.5f);
    ASSERT_TRUE(d.arc().showing());
    EXPECT_EQ(d.arc().reversing(), c.reverse);
    for (PathArc::Track t : {PathArc::OuterFront, PathArc::InnerRear}) {
      const auto& line = d.arc().track(t);
      ASSERT_GE(line.size(), 10u);
      // Compared in the vehicle's frame, as the car may already have turned in the world by now.
      // Left is negative x in both directions of travel, since backing up circles the same side.
      const Vec3 from = d.local(line.front()), to = d.local(line.back());
      if (c.steer < 0) {
        EXPECT_LT(to.x, from.x - 1.0f) << "left steer bends left, track " << t;
      } else if (c.steer > 0) {
        EXPECT_GT(to.x, from.x + 1.0f) << "right steer bends right, track " << t;
      } else {
        EXPECT_NEAR(to.x, from.x, 0.05f) << "straight";
      }
      if (c.reverse) {
        EXPECT_LT(to.z, from.z) << "behind";
      } else {
        EXPECT_GT(to.z, from.z) << "ahead";
      }
    }
    EXPECT_TRUE(d.arc().track(PathArc::TrailerInner).empty()) << "no trailer";
    EXPECT_GT(d.arc().mesh()->indices.size(), 0u);
  }
}

TEST(PathArc, ShowsNothingUntilSwitchedOn) {
  ArcDrive d;
  d.start("Car0", false);
  for (int i = 0; i < 10; ++i) d.roll(-1, false, 0.5f);
  EXPECT_FALSE(d.arc().showing());
  EXPECT_TRUE(d.arc().track(PathArc::OuterFront).empty());
  EXPECT_EQ(d.arc().mesh()->indices.size(), 0u);
}

TEST(PathArc, PredictsWhereTheWheelsGoWithinThirtyCentimetresOverFiveMetres) {
  struct Case {
    const char* vehicle;
    float steer;
    bool reverse;
  };
  const Case cases[] = {{"Car0", -0.6f, false}, {"Car0", 0.8f, true}, {"Car2", 1.0f, false},
                        {"Bus0", -0.7f, false}, {"Bus0", 0.5f, true}, {"Truck1", -0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vehicle) + " steer " + std::to_string(c.steer) + (c.reverse ? " reverse" : ""));
    ArcDrive d;
    d.start(c.vehicle);
    constexpr float kWalk = 1.4f;  // m/s
    // Up to speed with the wheels turned, so what is predicted is what the driver then holds.
    for (int i = 0; i < 120; ++i) d.roll(c.steer, c.reverse, kWalk);
    PathArc& arc = d.arc();
    ASSERT_TRUE(arc.showing());
    std::vector<std::vector<Vec3>> predicted;
    std::vector<std::vector<WheelCollider*>> wheels;  // the wheels each track stands for
    for (PathArc::Track t : {PathArc::OuterFront, PathArc::InnerRear}) {
      // push_back copies the points, which freezes the prediction before the drive. The two lists
      // are filled in step, so index k means the same track in both.
      predicted.push_back(arc.track(t));
      wheels.push_back({d.car->Wheel_Colliders[static_cast<size_t>(arc.wheelOf(t))].get()});
    }
    if (Trailer* tr = d.engine->find("Trailer") ? d.engine->find("Trailer")->getComponent<Trailer>() : nullptr) {
      ASSERT_FALSE(arc.track(PathArc::TrailerInner).empty());
      // The inner side of a left turn is the trailer's left: its two wheels there, as one axle.
      predicted.push_back(arc.track(PathArc::TrailerInner));
      std::vector<WheelCollider*> inner;
      for (auto& w : tr->Wheel_Colliders)
        if ((tr->transform().inverseTransformPoint(w->transform().position()).x < 0) == (c.steer < 0))
          inner.push_back(w.get());
      wheels.push_back(inner);
    }
    std::vector<float> worst(predicted.size(), 0.0f);
    float travelled = 0;
    Vec3 last = d.vehicle->transform().position();
    for (int frame = 0; frame < 60 * 20 && travelled < 5.0f; ++frame) {
      d.roll(c.steer, c.reverse, kWalk);
      const Vec3 now = d.vehicle->transform().position();
      travelled += glm::length(Vec2(now.x - last.x, now.z - last.z));
      last = now;
      for (size_t k = 0; k < predicted.size(); ++k) {
        Vec3 p(0);
        // Dividing each contact by the count gives their mean: a lone wheel gives its own point,
        // two trailer wheels the point midway.
        for (WheelCollider* w : wheels[k]) p += contact(*w) / static_cast<float>(wheels[k].size());
        worst[k] = std::max(worst[k], offPath(p, predicted[k]));
      }
    }
    // Checked first, since a vehicle standing still would stay near the start of its lines and
    // meet the limit without testing them.
    ASSERT_GE(travelled, 5.0f) << "the vehicle never covered 5 m";
    for (size_t k = 0; k < worst.size(); ++k) EXPECT_LT(worst[k], 0.3f) << "track " << k;
  }
}

// Skid marks: the slip hysteresis, the mark dragged along while a slide lasts, road effects, the
// cap on marks per wheel, and marks from a real slide of a roster car.

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/trail_renderer.h"
#include "game/vehicle/skid_marks.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

namespace {

int countNamed(Engine& e, const std::string& name) {
  int n = 0;
  for (const auto& o : e.scene().objects())
    if (o->name() == name && o->live()) ++n;
  return n;
}

// A wheel on no body, so the physics leaves its ground contact to the test.
struct SkidScene {
  std::unique_ptr<Engine> engine = test::makeEngine();
  SceneObject* wheelObject = nullptr;
  WheelCollider* wheel = nullptr;
  SkidMarks* skids = nullptr;
  Collider* road = nullptr;

  explicit SkidScene(int maxMarks = 32) {
    test::loadScene(*engine, R"({"objects": [
      {"name": "Ground", "tag": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"name": "Wheel", "position": [1, 0.3, 2], "components": [
        {"type": "WheelCollider", "radius": 0.3},
        {"type": "SkidMarks", "CorrespondingCollider": "Wheel", "skidMarkPrefab": "vehicles/SkidMark",
         "roadFX": "vehicles/SkidMark", "maxMarks": )" + std::to_string(maxMarks) + "}]}]}");
    wheelObject = engine->scene().findByPath("Wheel");
    wheel = wheelObject->getComponent<WheelCollider>();
    skids = wheelObject->getComponent<SkidMarks>();
    road = engine->scene().findByPath("Ground")->getComponent<Collider>();
  }
  // One frame with the wheel on the ground at this sideways slip.
  void slip(float s, Collider* ground = nullptr) {
    WheelCollider::State& st = wheel->state();
    st.grounded = true;
    st.hit.normal = kUp;
    st.hit.point = wheelObject->transform().position() - Vec3(0, 0.3f, 0);  // on the ground
    st.hit.sidewaysSlip = s;
    st.hit.collider = ground;
    test::step(*engine);
  }
};

}  // namespace

TEST(SkidMarks, SlideStartsAbove007AndEndsAtOrBelow001) {
  SkidScene s;
  const struct {
    float slip;
    bool sliding;
    int marks;
  } frames[] = {
      {0.05f, false, 0}, {0.07f, false, 0},  {0.0701f, true, 1}, {-0.09f, true, 1}, {0.03f, true, 1},
      {0.5f, true, 1},   {0.011f, true, 1},  {0.01f, false, 1},  {0.05f, false, 1}, {0.069f, false, 1},
      {0.08f, true, 2},  {-0.005f, false, 2}, {-0.2f, true, 3},  {0.0f, false, 3},
  };
  for (const auto& f : frames) {
    ASSERT_NO_FATAL_FAILURE(s.slip(f.slip));
    EXPECT_EQ(s.skids->skiding, f.sliding) << "slip " << f.slip;
    EXPECT_EQ(countNamed(*s.engine, "skid"), f.marks) << "slip " << f.slip;
  }
}

TEST(SkidMarks, MarkIsDraggedAlongWhileTheSlideLastsThenLeftBehind) {
  SkidScene s;
  s.slip(0.2f);
  SceneObject* mark = s.skids->skid.get();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->name(), "skid");
  EXPECT_EQ(mark->transform().parent(), &s.wheelObject->transform());
  EXPECT_EQ(mark->transform().position(), Vec3(1, 0, 2)) << "at the ground contact";

  s.wheelObject->transform().setPosition(Vec3(3, 0.3f, 5));
  s.slip(0.2f);
  EXPECT_EQ(mark->transform().parent(), nullptr);
  EXPECT_EQ(mark->transform().position(), Vec3(3, 0, 5));

  s.slip(0);
  s.wheelObject->transform().setPosition(Vec3(8, 0.3f, 9));
  s.slip(0);
  EXPECT_EQ(mark->transform().position(), Vec3(3, 0, 5)) << "stays where the slide ended";

  // A slide of one frame: its mark never left the wheel, and must not ride along with it.
  s.slip(0.2f);
  SceneObject* brief = s.skids->skid.get();
  s.slip(0);
  s.wheelObject->transform().setPosition(Vec3(0, 0.3f, 0));
  s.slip(0);
  EXPECT_EQ(brief->transform().parent(), nullptr);
  EXPECT_EQ(brief->transform().position(), Vec3(8, 0, 9));
}

TEST(SkidMarks, RoadEffectOnlyOnGroundTaggedRoad) {
  SkidScene s;
  s.slip(0.2f);
  EXPECT_EQ(s.skids->road.get(), nullptr) << "no contact collider";
  s.slip(0);
  s.slip(0.2f, s.road);
  ASSERT_NE(s.skids->road.get(), nullptr);
  SceneObject* fx = s.skids->road.get();
  s.wheelObject->transform().setPosition(Vec3(2, 0.3f, 2));
  s.slip(0.2f, s.road);
  EXPECT_EQ(fx->transform().position(), Vec3(2, 0, 2));
  s.slip(0);
  s.engine->scene().findByPath("Ground")->setTag("Untagged");
  s.slip(0.2f, s.road);
  EXPECT_EQ(s.skids->road.get(), nullptr);
  EXPECT_EQ(countNamed(*s.engine, "SkidMark(Clone)"), 1) << "the earlier effect stays";
}

// Mark templates have no lifetime: without a cap, every slide for the rest of the level would
// add one more object per wheel.
TEST(SkidMarks, KeepsAtMostMaxMarksPerWheelReusingTheOldest) {
  SkidScene s(3);
  std::vector<SceneObject*> made;
  for (int i = 0; i < 5; ++i) {
    s.wheelObject->transform().setPosition(Vec3(static_cast<float>(i), 0.3f, 0));
    s.slip(0.2f, s.road);
    made.push_back(s.skids->skid.get());
    s.slip(0);
  }
  EXPECT_EQ(countNamed(*s.engine, "skid"), 3);
  EXPECT_EQ(countNamed(*s.engine, "SkidMark(Clone)"), 3);
  EXPECT_EQ(s.skids->marks().size(), 3u);
  EXPECT_EQ(made[3], made[0]);
  EXPECT_EQ(made[4], made[1]);
  EXPECT_EQ(made[4]->transform().position(), Vec3(4, 0, 0)) << "moved to the new slide";
  EXPECT_EQ(made[2]->transform().position(), Vec3(2, 0, 0)) << "the others stay";

  // A mark destroyed by someone else frees its place.
  s.engine->destroy(*made[2]);
  test::step(*s.engine);
  s.slip(0.2f);
  EXPECT_NE(s.skids->skid.get(), made[3]);
  EXPECT_EQ(countNamed(*s.engine, "skid"), 3);
}

TEST(SkidMarks, RealSlideOfARosterCarMarksEachWheelOnce) {
  Drive d;
  d.load(driveScene("Car0"));
  d.settle(1.0f);
  d.drive(2.0f, 0, 1, 0, 0);
  EXPECT_EQ(countNamed(*d.engine, "skid"), 0) << "driving straight leaves no marks";

  // Thrown sideways at speed: all four tyres slide, then grip again as it stops.
  const Vec3 v = d.body().velocity();
  d.body().setVelocity(v + d.vehicle->transform().right() * 6.0f);
  d.drive(0.2f, 0, 0, 0, 0);
  for (SkidMarks* m : d.vehicle->getComponentsInChildren<SkidMarks>()) EXPECT_TRUE(m->skiding);
  EXPECT_EQ(countNamed(*d.engine, "skid"), 4);
  d.drive(5.0f, 0, 0, 0, 1);
  for (SkidMarks* m : d.vehicle->getComponentsInChildren<SkidMarks>()) EXPECT_FALSE(m->skiding);
  EXPECT_EQ(countNamed(*d.engine, "skid"), 4);
  // Each mark is a ribbon on the road (ground top at y = 0) along the slide, no longer growing.
  for (SkidMarks* m : d.vehicle->getComponentsInChildren<SkidMarks>()) {
    TrailRenderer* trail = m->marks().back()->getComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting);
    ASSERT_GE(trail->points().size(), 2u);
    EXPECT_GT(glm::distance(trail->points().front().position, trail->points().back().position), 0.3f);
    for (const auto& p : trail->points()) EXPECT_NEAR(p.position.y, 0, 0.03f) << "on the road";
    const size_t laid = trail->points().size();
    d.drive(0.5f, 0, 0, 0, 1);
    EXPECT_EQ(trail->points().size(), laid);
  }
}

// The seven vehicles as the player sees them: each template builds its models without a stand-in,
// the paint fills the collider's box (the visual body matches the tuned one), each wheel carries
// a tyre and four rim designs with the first shown, the steering wheel stays inside the cab at
// its rake while it turns, and the lit lamp lenses follow their lights.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/vehicle/car_input.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using namespace vehicle_test;

namespace {

struct Roster {
  const char* name;
  const char* unit;  // path of the drivable unit inside the template ("" = the root)
};

const Roster kRoster[] = {{"Car0", ""}, {"Car1", ""}, {"Car2", ""}, {"Bus0", ""},
                          {"Bus1", ""}, {"Truck0", ""}, {"Truck1", "Tractor/"}};

class VehicleModel : public ::testing::TestWithParam<Roster>, public Drive {
 protected:
  void SetUp() override { load(driveScene(GetParam().name)); }
  SceneObject* part(const std::string& path) {
    return engine->scene().findByPath("Vehicle/" + std::string(GetParam().unit) + path);
  }
  Bounds colliderBox() {
    BoxCollider* c = vehicle->getComponent<BoxCollider>();
    EXPECT_NE(c, nullptr);
    const Vec3 half = c->size() * 0.5f;
    return {c->center() - half, c->center() + half};
  }
  // Bounds of every renderer at and under `o`, in the vehicle's own space (it stands unrotated).
  Bounds renderedBounds(SceneObject& o) {
    Bounds b{Vec3(1e9f), Vec3(-1e9f)};
    const Vec3 origin = vehicle->transform().position();
    for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
      const Bounds w = r->worldBounds();
      b.min = glm::min(b.min, w.min - origin);
      b.max = glm::max(b.max, w.max - origin);
    }
    return b;
  }
};

TEST_P(VehicleModel, BuildsEveryModelWithoutAStandIn) {
  for (const std::string& line : engine->log().lines()) {
    EXPECT_EQ(line.find("cannot be loaded"), std::string::npos) << line;
    EXPECT_EQ(line.find("magenta"), std::string::npos) << line;
  }
  for (const char* p : {"Body/Paint", "Body/Body", "Body/Interior", "Body/PlateFront", "Body/PlateRear",
                        "Cabin/SteeringWheel/Wheel", "Lights/Lamps/Head", "Lights/Lamps/Brake", "Lights/Lamps/Reverse"})
    EXPECT_NE(part(p), nullptr) << GetParam().name << " has no " << p;
  // The paint is one renderer of its own, so paint can be changed without tinting glass or trim.
  ASSERT_NE(part("Body/Paint"), nullptr);
  EXPECT_NE(part("Body/Paint")->getComponent<MeshRenderer>(), nullptr);
}

TEST_P(VehicleModel, PaintFillsTheColliderBox) {
  ASSERT_NE(part("Body/Paint"), nullptr);
  const Bounds box = colliderBox();
  // The painted body, and the box truck's cargo box (white, a material of its own).
  Bounds paint = renderedBounds(*part("Body/Paint"));
  if (SceneObject* cargo = part("Body/Body/CargoBox")) {
    const Bounds c = renderedBounds(*cargo);
    paint = {glm::min(paint.min, c.min), glm::max(paint.max, c.max)};
  }
  const Vec3 size = box.max - box.min, got = paint.max - paint.min;
  constexpr float kSlack = 0.3f;  // mirrors stand up to 0.3 m out, bumpers a little proud
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(paint.min[a], box.min[a] - kSlack) << GetParam().name << " axis " << a;
    EXPECT_LE(paint.max[a], box.max[a] + kSlack) << GetParam().name << " axis " << a;
  }
  // ...and fills it: no visual body much smaller than the one that collides.
  EXPECT_GT(got.x, size.x * 0.9f) << GetParam().name;
  EXPECT_GT(got.z, size.z * 0.85f) << GetParam().name;
  EXPECT_GT(paint.max.y, box.max.y - 0.4f) << GetParam().name;
}

TEST_P(VehicleModel, EachWheelHasATyreAndFourRimsWithTheFirstShown) {
  for (const char* w : {"FL", "FR", "RL", "RR"}) {
    const std::string base = std::string("Wheels/") + w + "/";
    EXPECT_NE(part(base + "Tyre"), nullptr) << w;
    for (int r = 0; r < 4; ++r) {
      SceneObject* rim = part(base + "Rim" + std::to_string(r));
      ASSERT_NE(rim, nullptr) << GetParam().name << " " << w << " rim " << r;
      EXPECT_EQ(rim->activeSelf(), r == 0) << GetParam().name << " " << w << " rim " << r;
    }
  }
}

TEST_P(VehicleModel, SteeringWheelTurnsAboutItsRakedColumnInsideTheCab) {
  SceneObject* sw = part("Cabin/SteeringWheel");
  ASSERT_NE(sw, nullptr);
  settle(0.5f);
  const Vec3 column0 = sw->transform().rotation() * Vec3(0, 0, 1);
  drive(0.6f, 1.0f, 0, 0, 0);
  const Vec3 column1 = sw->transform().rotation() * Vec3(0, 0, 1);
  // Turning spins the wheel about its column: the column keeps its direction (its rake) ...
  EXPECT_GT(glm::dot(column0, column1), 0.999f) << GetParam().name;
  // ... and that rake is a real one, leaning the top of the wheel towards the windscreen.
  const float rake = glm::degrees(std::asin(std::clamp(-column0.y, -1.0f, 1.0f)));
  EXPECT_GT(rake, 15.0f) << GetParam().name;
  EXPECT_LT(rake, 70.0f) << GetParam().name;
  // The whole wheel stays inside the body's box (it used to poke through the tractor's cab).
  Bounds box = colliderBox();
  const Bounds wheel = renderedBounds(*sw);
  for (int a = 0; a < 3; ++a) {
    EXPECT_GT(wheel.min[a], box.min[a]) << GetParam().name << " axis " << a;
    EXPECT_LT(wheel.max[a], box.max[a]) << GetParam().name << " axis " << a;
  }
}

TEST_P(VehicleModel, LitLensesFollowTheirLights) {
  SceneObject* brakeGlow = part("Lights/Lamps/Brake");
  SceneObject* reverseGlow = part("Lights/Lamps/Reverse");
  SceneObject* headGlow = part("Lights/Lamps/Head");
  ASSERT_TRUE(brakeGlow && reverseGlow && headGlow);
  bp::test::step(*engine, 1);
  EXPECT_FALSE(brakeGlow->activeSelf());
  EXPECT_FALSE(reverseGlow->activeSelf());
  EXPECT_FALSE(headGlow->activeSelf());  // by day the night lights are off
  car->backLights[0]->intensity = 1;
  car->reverseLights[0]->intensity = 1;
  part("Lights/Head")->setActive(true);
  bp::test::step(*engine, 1);
  EXPECT_TRUE(brakeGlow->activeSelf());
  EXPECT_TRUE(reverseGlow->activeSelf());
  EXPECT_TRUE(headGlow->activeSelf());
  car->backLights[0]->intensity = 0;
  bp::test::step(*engine, 1);
  EXPECT_FALSE(brakeGlow->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Roster, VehicleModel, ::testing::ValuesIn(kRoster),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

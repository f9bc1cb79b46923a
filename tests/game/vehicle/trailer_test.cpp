// The towed trailer of "Truck1": its wheels roll only where they touch the ground, and the
// visual wheels follow the colliders.

#include <gtest/gtest.h>

#include "game/vehicle/trailer.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;

namespace {

// Ground with a trench across it under the trailer's rear axle (z about -9.1): the rear wheels
// hang in it while the front axle and the tractor stand on firm ground.
const char* kTrench = R"({"objects": [
  {"name": "Near", "position": [0, -0.5, 40], "components": [{"type": "BoxCollider", "size": [100, 1, 97]}]},
  {"name": "Far", "position": [0, -0.5, -60], "components": [{"type": "BoxCollider", "size": [100, 1, 100.4]}]},
  {"name": "Vehicle", "template": "Truck1", "position": [0, 0.02, 0]}]})";

}  // namespace

TEST(Trailer, OnlyWheelsOnTheGroundAreDriven) {
  vehicle_test::Drive d;
  d.load(kTrench);
  Trailer* trailer = d.engine->scene().findComponent<Trailer>();
  ASSERT_NE(trailer, nullptr);
  ASSERT_EQ(trailer->Wheel_Colliders.size(), 4u);
  d.settle(1.5f);

  int grounded = 0;
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = trailer->Wheel_Colliders[i].get();
    const bool front = i < 2;
    EXPECT_EQ(w->isGrounded(), front) << "wheel " << i;
    EXPECT_FLOAT_EQ(w->motorTorque(), front ? 0.3f : 0.0f) << "wheel " << i;
    grounded += w->isGrounded();

    // Visual wheel on the collider's pose.
    Vec3 p;
    Quat q;
    w->getWorldPose(p, q);
    EXPECT_LT(glm::length(trailer->Wheel_Transforms[i]->transform().position() - p), 1e-4f);
  }
  EXPECT_EQ(grounded, 2);

  // The ground taken away: no wheel is driven.
  d.engine->scene().findByPath("Near")->setActive(false);
  d.engine->scene().findByPath("Far")->setActive(false);
  bp::test::step(*d.engine, 3);
  for (auto& w : trailer->Wheel_Colliders) EXPECT_EQ(w->motorTorque(), 0.0f);
}

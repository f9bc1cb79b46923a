// The cameras keep out of walls and the ground and keep the vehicle in sight: after the rig has
// placed them, they are pulled in along the line of sight and ease back out when it clears.

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/rotation.h"
#include "game/camera/smooth_follow.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// A vehicle standing on the ground at the origin, facing +Z; a wall 5 m behind it, 3 m high.
std::string yard(const std::string& camera, bool wall = true) {
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Car", "tag": "Player", "position": [0, 0.02, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.8, 1.5, 4.2]}]})" +
         std::string(wall ? R"(,
    {"name": "Wall", "position": [0, 1.5, -5], "components": [{"type": "BoxCollider", "size": [20, 3, 0.4]}]})"
                          : "") +
         ",\n    " + camera + "]}";
}

const std::string kOrbit =
    R"({"name": "Cam", "rotation": [10, 0, 0], "components": [{"type": "Rotation", "target": "Car", "distance": 10}]})";
const std::string kChase =
    R"({"name": "Cam", "position": [0, 5, -10], "components": [{"type": "SmoothFollow", "distance": 10, "height": 2}]})";

// Nothing solid on the segment from the car's centre to the camera.
bool carInSight(Engine& e, const Vec3& cam) {
  RaycastHit hit;
  return !e.service<PhysicsWorld>()->linecast(Vec3(0, 0.8f, 0), cam, hit) || hit.collider->gameObject().name() == "Car";
}

Vec3 camAt(Engine& e) { return e.scene().find("Cam")->transform().position(); }

TEST(CameraClearance, ARigBehindAWallIsPulledInFrontOfItAtOnceAndEasesBackWhenItGoes) {
  struct Case {
    const char* what;
    const std::string& camera;
  } cases[] = {{"orbit", kOrbit}, {"chase", kChase}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = makeEngine();
    storeOf(*e).setInt("Loaded", 3);  // the chase camera's scene is the reloaded copy
    loadScene(*e, yard(c.camera));
    step(*e, 3);
    for (int i = 0; i < 30; ++i) {
      step(*e);
      const Vec3 p = camAt(*e);
      ASSERT_GT(p.z, -5 + 0.2f + 0.25f) << "frame " << i << ": in or behind the wall";
      ASSERT_TRUE(carInSight(*e, p)) << "frame " << i;
    }
    // The wall goes: the camera eases back out, not in one jump, to where the rig wants it.
    e->destroy(*e->scene().find("Wall"));
    step(*e);
    const float pulled = glm::length(camAt(*e) - Vec3(0, 0.8f, 0));
    step(*e);
    const float next = glm::length(camAt(*e) - Vec3(0, 0.8f, 0));
    EXPECT_GT(next, pulled);
    EXPECT_LT(next, 9.0f);
    step(*e, 180);
    EXPECT_LT(camAt(*e).z, -8.5f);
  }
}

TEST(CameraClearance, WithNothingInTheWayTheRigsPoseIsUntouched) {
  auto e = makeEngine();
  loadScene(*e, yard(kOrbit, false));
  step(*e, 10);
  Rotation* r = e->scene().find("Cam")->getComponent<Rotation>();
  EXPECT_EQ(camAt(*e), r->position);
}

TEST(CameraClearance, AnOrbitDraggedLowStaysAboveTheGround) {
  auto e = makeEngine();
  loadScene(*e, yard(R"({"name": "Cam", "components": [
      {"type": "Rotation", "target": "Car", "distance": 10, "yMinLimit": -20}]})",
                     false));
  step(*e);
  e->scene().find("Cam")->getComponent<Rotation>()->y = -20;  // dragged all the way down
  step(*e, 10);
  const Vec3 p = camAt(*e);
  EXPECT_LT(e->scene().find("Cam")->getComponent<Rotation>()->position.y, 0) << "the rig alone goes underground";
  EXPECT_GT(p.y, 0.2f);
  EXPECT_TRUE(carInSight(*e, p));
}

}  // namespace
}  // namespace bp::test

// The shipped roller door (props/Door): opened by the player's vehicle, its leaf winds up into
// the drum and never shows above the frame, and the leaf's collider lifts clear of the 4.2 m
// opening; closed, the leaf fills the opening.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

Bounds treeBounds(SceneObject& o) {
  Bounds b{Vec3(1e9f), Vec3(-1e9f)};
  for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
    const Bounds w = r->worldBounds();
    b.min = glm::min(b.min, w.min);
    b.max = glm::max(b.max, w.max);
  }
  return b;
}

TEST(DoorTemplate, TheOpenLeafStaysInsideItsFrame) {
  auto e = makeEngine();
  loadScene(*e, R"({"objects": [
    {"name": "Door", "template": "props/Door"},
    {"name": "Car", "tag": "Player", "position": [0, 1, 30], "components": [
      {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]})");
  step(*e, 2);
  SceneObject* roll = e->scene().findByPath("Door/Roll");
  SceneObject* frame = e->scene().findByPath("Door/Frame");
  SceneObject* leaf = e->scene().findByPath("Door/Leaf");
  ASSERT_TRUE(roll && frame && leaf);
  const Bounds frameBox = treeBounds(*frame);
  const Bounds closed = treeBounds(*roll);
  EXPECT_NEAR(closed.min.y, 0.0f, 0.1f);  // down to the ground
  EXPECT_LE(closed.max.y, frameBox.max.y);

  e->find("Car")->transform().setPosition({0, 1, 0});  // into the door's volume
  step(*e, 120);
  const Bounds open = treeBounds(*roll);
  EXPECT_LE(open.max.y, frameBox.max.y) << "the leaf rose out of its frame";
  EXPECT_GE(open.min.y, 4.0f) << "the opening is not clear";
  // The collider went up with it: nothing solid is left in the 4.2 m opening.
  BoxCollider* c = leaf->getComponent<BoxCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_GE(leaf->transform().position().y - c->size().y / 2, 4.2f);
}

}  // namespace
}  // namespace bp::test

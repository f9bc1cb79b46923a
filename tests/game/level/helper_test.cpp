/*
 * Checks the guide arrow, which turns towards the object tagged "ParkPlace" and hides when close
 * to it. load() builds the scene from text and runs three frames so that the Helper has started;
 * each test then moves the arrow or steps on and reads its direction and its renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/helper.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The arrow (its mesh on a child) tipped over, and the bay 20 m ahead to its right.
std::string arrowScene(bool withBay) {
  std::string s = R"({"objects": [
    {"name": "Arrow", "tag": "Helper", "position": [0, 2, 0], "rotation": [30, 0, 20],
     "components": [{"type": "Helper", "DistanceToHide": 5}],
     "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})";
  // The piece begins with a comma because it continues the object list, which the return statement
  // closes in both cases.
  if (withBay) s += R"(, {"name": "Bay", "tag": "ParkPlace", "position": [20, 2, 20]})";
  return s + "]}";
}

class HelperTest : public ::testing::Test {
 protected:
  void load(bool withBay, const std::string& sceneName = "GamePlay") {
    loadScene(*e, arrowScene(withBay), sceneName);
    step(*e, 3);
  }
  SceneObject& arrow() { return *e->scene().find("Arrow"); }
  // The renderer sits on the child, so hiding is read there and not from the arrow object, which
  // remains findable.
  MeshRenderer& mesh() { return *e->scene().findByPath("Arrow/Mesh")->getComponent<MeshRenderer>(); }
  std::unique_ptr<Engine> e = makeEngine();
};

TEST_F(HelperTest, PointsLevelAtTheBayWhileFar) {
  load(true);
  ASSERT_TRUE(arrow().getComponent<Helper>()->Started);
  step(*e);
  const Vec3 f = arrow().transform().forward();
  // From (0, 2, 0) to the bay at (20, 2, 20) the direction is (20, 0, 20), which has length 28.28
  // and so gives 0.7071 on x and z. An up vector with y = 1 shows that the starting tilt of 30 and
  // 20 degrees is gone.
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(arrow().transform().up().y, 1, 1e-3);
  EXPECT_TRUE(mesh().enabled());
}

TEST_F(HelperTest, HidesWithinItsDistanceAndStaysHidden) {
  load(true);
  arrow().transform().setPosition({17, 2, 17});  // 4.2 m from the bay
  step(*e);
  EXPECT_FALSE(mesh().enabled());
  // Now about 54 m away, far beyond the 5 m limit, yet the mesh must not return: hiding is final
  // for the loaded scene.
  arrow().transform().setPosition({-30, 2, 0});
  step(*e, 10);
  EXPECT_FALSE(mesh().enabled());
}

TEST_F(HelperTest, WithoutABayOnlyLevelsItself) {
  load(false);
  step(*e, 5);
  EXPECT_NEAR(arrow().transform().up().y, 1, 1e-3);
  EXPECT_TRUE(mesh().enabled());
  EXPECT_NEAR(arrow().transform().position().y, 2, 1e-5);
}

TEST_F(HelperTest, DoesNotExistInTheGarage) {
  // "Garage2" shows that the scene name is compared as a whole and not by its beginning.
  for (auto [scene, exists] : {std::pair{"Garage", false}, {"Garage2", true}}) {
    SCOPED_TRACE(scene);
    load(true, scene);
    EXPECT_EQ(e->scene().find("Arrow") != nullptr, exists);
  }
}

}  // namespace
}  // namespace bp::test

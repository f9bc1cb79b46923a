#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AppliedZThenXThenYAndReadBackInTheSameOrder) {
  // Heading 90: forward turns to +X (right). Pitch 90: forward turns down.
  expectNear(eulerToQuat({0, 90, 0}) * kForward, {1, 0, 0});
  expectNear(eulerToQuat({90, 0, 0}) * kForward, {0, -1, 0});
  expectNear(eulerToQuat({0, 0, 90}) * kRight, {0, 1, 0});
  // Z first, then X, then Y: roll does not move forward, pitch then heading do.
  expectNear(eulerToQuat({30, 45, 60}) * kForward,
             angleAxis(45, kUp) * (angleAxis(30, kRight) * (angleAxis(60, kForward) * kForward)));
  const Vec3 cases[] = {{10, 20, 30}, {0, 359, 0}, {350, 10, 5}, {45, 180, 270}, {0, 0, 0}};
  for (const Vec3& e : cases) {
    const Vec3 back = quatToEuler(eulerToQuat(e));
    const Quat a = eulerToQuat(e), b = eulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360);
  }
  EXPECT_FLOAT_EQ(wrapAngle180(359), -1);
  EXPECT_FLOAT_EQ(deltaAngle(359, 1), 2);
}

// The shortcuts give the full formulas' numbers: a turn about fewer axes than three, and the
// heading read alone (also looking straight up or down, where heading takes the roll too).
TEST(Euler, ShortcutsGiveTheFullFormulasNumbers) {
  auto full = [](const Vec3& d) {
    const Vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
  };
  std::vector<Vec3> cases = {{0, 0, 0}, {0, 37, 0}, {12, 0, 0}, {0, 0, -80}, {90, 30, 0}, {-90, 0, 45},
                             {0, 200, 15}, {270, 0, 0}, {90, 0, 0}, {33, -170, 92}};
  for (int i = 0; i < 400; ++i)  // a spread of every kind, some axes left at 0
    cases.push_back({i % 3 ? 0.0f : i * 7.3f - 900, i % 5 ? i * 1.9f : 0.0f, i % 2 ? i * -3.1f : 0.0f});
  for (const Vec3& d : cases) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    const Quat a = eulerToQuat(d), b = full(d);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
    for (const Quat& q : {a, glm::normalize(Quat(0.3f, d.x, d.y, d.z + 1))})
      EXPECT_EQ(quatHeading(q), quatToEuler(q).y);
  }
}

TEST(Transforms, ChildFollowsParentAndReparentingKeepsOrDropsTheWorldPose) {
  auto engine = makeEngine();
  Scene& s = engine->scene();
  SceneObject& parent = s.createObject("Parent");
  SceneObject& child = s.createObject("Child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
  expectNear(parent.transform().transformDirection(kForward), {1, 0, 0});
  expectNear(parent.transform().transformVector(kForward), {2, 0, 0});

  const uint64_t stamp = child.transform().changeStamp();
  parent.transform().translate({0, 1, 0}, Space::World);
  EXPECT_NE(child.transform().changeStamp(), stamp);  // a parent's move counts as the child's
  expectNear(child.transform().position(), {12, 1, 0});

  child.transform().setParent(nullptr, true);
  expectNear(child.transform().position(), {12, 1, 0});
  expectNear(child.transform().localScale(), {2, 2, 2});
  child.transform().setParent(&parent.transform(), false);
  expectNear(child.transform().localPosition(), {12, 1, 0});
  EXPECT_FALSE(parent.transform().setParent(&child.transform()));  // no cycles
  EXPECT_EQ(parent.transform().find("Child"), &child.transform());
}

TEST(Transforms, LookAtRotateAndRotateAround) {
  auto engine = makeEngine();
  SceneObject& o = engine->scene().createObject("O");
  o.transform().lookAt({0, 0, -5});
  expectNear(o.transform().forward(), {0, 0, -1});
  expectNear(o.transform().up(), {0, 1, 0});
  o.transform().setRotation(Quat(1, 0, 0, 0));
  o.transform().rotate({0, 90, 0});
  o.transform().rotate(kRight, 90, Space::Self);  // pitch about its own right (world -Z)
  expectNear(o.transform().forward(), {0, -1, 0});
  o.transform().setPositionAndRotation({1, 0, 0}, Quat(1, 0, 0, 0));
  o.transform().rotateAround({0, 0, 0}, kUp, 90);
  expectNear(o.transform().position(), {0, 0, -1});
  expectNear(o.transform().forward(), {1, 0, 0});
}

}  // namespace
}  // namespace bp::test

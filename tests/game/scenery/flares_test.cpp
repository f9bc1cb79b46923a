/*
 * Checks light effects against the direction and distance of the main camera: turning towards it,
 * hiding behind a wall, and taking transparency or width from how far away it is. flareScene
 * builds the common scene, with the component under test beside a MeshRenderer on one object. Some
 * effects act only while seen, so tests call notifyVisibility to report the renderer as in or out
 * of view, then step a frame for the component to react.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_renderer.h"
#include "game/scenery/flare_look_at.h"
#include "game/scenery/shaft_volume.h"
#include "game/scenery/simple_flare.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

using Json = nlohmann::json;

// A main camera at `cameraAt` and the component under test on "Flare" at the origin, with a mesh.
Json flareScene(const Json& component, Vec3 cameraAt, Vec3 flareScale = {1, 1, 1}) {
  // In the JSON library's brace lists, entries that are all pairs led by a string form an object,
  // and others an array; the extra braces around a component are what make a list of it.
  Json doc;
  doc["objects"] = Json::array();
  doc["objects"].push_back({{"name", "Cam"}, {"tag", "MainCamera"},
                            {"position", {cameraAt.x, cameraAt.y, cameraAt.z}},
                            {"components", {{{"type", "Camera"}}}}});
  doc["objects"].push_back({{"name", "Flare"}, {"scale", {flareScale.x, flareScale.y, flareScale.z}},
                            {"components",
                             {{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", "materials/shaft.json"}},
                              component}}});
  return doc;
}

// Faces the camera: forward points from the object to it.
bool faces(const SceneObject& o, const Vec3& camera) {
  const Vec3 want = glm::normalize(camera - o.transform().position());
  // 0.9999 allows about 0.8 degrees of error. The camera must not sit on the object itself, where
  // the direction has no length to normalize.
  return glm::dot(o.transform().forward(), want) > 0.9999f;
}

class FlareLookAtTest : public ::testing::Test {
 protected:
  void load(const Json& component) {
    Json doc = flareScene(component, kCamera);
    // A wall between the flare and the camera, hidden until a test shows it.
    doc["objects"].push_back({{"name", "Wall"}, {"position", {0, 0, 5}},
                              {"components", {{{"type", "BoxCollider"}, {"size", {4, 4, 0.5}}}}}});
    engine = makeEngine();
    loadScene(*engine, doc.dump());
    flare = engine->scene().find("Flare");
    wall = engine->scene().find("Wall");
    renderer = flare->getComponent<MeshRenderer>();
    wall->setActive(false);
    step(*engine, 1, 0.05);
  }
  // Steps 0.05 s frames up to game time `t`.
  void runTo(double t) {
    while (engine->time().timeAsDouble() + 1e-9 < t) step(*engine, 1, 0.05);
  }
  static constexpr Vec3 kCamera{3, 0, 10};
  std::unique_ptr<Engine> engine;
  SceneObject* flare = nullptr;
  SceneObject* wall = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(FlareLookAtTest, HidesWhileOccludedCheckingOnlyEveryUpdateInterval) {
  load({{"type", "FlareLookAt"}, {"updateInterval", 1.0}});
  ASSERT_NE(wall, nullptr);
  runTo(0.5);
  wall->setActive(true);
  runTo(0.8);
  EXPECT_TRUE(renderer->enabled()) << "no test has run yet";
  runTo(1.3);
  EXPECT_FALSE(renderer->enabled()) << "the test at 1 s saw the wall";
  wall->setActive(false);
  runTo(1.8);
  EXPECT_FALSE(renderer->enabled()) << "next test only at 2 s";
  runTo(2.3);
  EXPECT_TRUE(renderer->enabled()) << "the line is clear again";
}

TEST_F(FlareLookAtTest, WithoutRaycastItNeverHides) {
  load({{"type", "FlareLookAt"}, {"updateInterval", 0.1}, {"Raycast", false}});
  wall->setActive(true);
  runTo(2.0);
  EXPECT_TRUE(renderer->enabled());
}

TEST_F(FlareLookAtTest, FacesTheCameraOnlyWhileSeen) {
  load({{"type", "FlareLookAt"}});
  step(*engine, 3);
  EXPECT_FALSE(faces(*flare, kCamera));
  notifyVisibility(*renderer, true);
  step(*engine);
  EXPECT_TRUE(faces(*flare, kCamera));
  notifyVisibility(*renderer, false);
  engine->scene().find("Cam")->transform().setPosition({-8, 0, 2});
  step(*engine);
  EXPECT_FALSE(faces(*flare, {-8, 0, 2}));
}

TEST(ShaftVolumeTest, AlphaIsDistanceOverMultiplierReplacingTheStartingAlpha) {
  struct Case {
    float distance, multiplier, alpha;
  };
  // 50 / 100 gives 0.5, and 30 / 10 gives 3: the quotient is not capped at 1. The starting 0.9 is
  // not multiplied in, or the first case would give 0.45.
  for (const Case c : {Case{50, 100, 0.5f}, Case{0, 100, 0.0f}, Case{30, 10, 3.0f}}) {
    auto engine = makeEngine();
    loadScene(*engine, flareScene({{"type", "ShaftVolume"}, {"multiplier", c.multiplier}}, {0, 0, c.distance}).dump());
    SceneObject* flare = engine->scene().find("Flare");
    auto* renderer = flare->getComponent<MeshRenderer>();
    renderer->material().setColor("_TintColor", {0.2f, 0.4f, 0.6f, 0.9f});
    step(*engine, 2);
    EXPECT_EQ(renderer->material().getColor("_TintColor").a, 0.9f) << "not seen yet";
    notifyVisibility(*renderer, true);
    step(*engine);
    const Color tint = renderer->material().getColor("_TintColor");
    EXPECT_FLOAT_EQ(tint.a, c.alpha) << c.distance;
    EXPECT_EQ(tint.r, 0.2f);
    EXPECT_EQ(tint.g, 0.4f);
    EXPECT_EQ(tint.b, 0.6f);
  }
}

TEST(ShaftVolumeTest, DoesNothingOnceItsCameraIsGone) {
  auto engine = makeEngine();
  // canCompute set in the scene lets it work without a visibility call; with the multiplier left
  // at its default, a distance of 40 gives 0.4.
  loadScene(*engine, flareScene({{"type", "ShaftVolume"}, {"canCompute", true}}, {0, 0, 40}).dump());
  auto* renderer = engine->scene().find("Flare")->getComponent<MeshRenderer>();
  step(*engine);
  EXPECT_FLOAT_EQ(renderer->material().getColor("_TintColor").a, 0.4f);
  renderer->destroy(*engine->scene().find("Cam"));
  step(*engine);
  // A marker set after the camera has gone: a component still computing would overwrite it within
  // the next three frames.
  renderer->material().setColor("_TintColor", {1, 1, 1, 0.9f});
  step(*engine, 3);
  EXPECT_EQ(renderer->material().getColor("_TintColor").a, 0.9f);
}

struct SimpleFlareCase {
  const char* type;
  float distance;
  // The expected widths fit 2 * 3 * d / 100 for Positive, so 3 at 50, and 2 + 3 * d / 100 for
  // Negative, so 3.5 at 50.
  float width;  // starting width 2, multiplier 3
};

TEST(SimpleFlareTest, WidthForTypeAndDistanceOthersKeepTheirStartingScale) {
  for (const SimpleFlareCase c : {SimpleFlareCase{"Positive", 0, 0}, SimpleFlareCase{"Negative", 0, 2},
                                  SimpleFlareCase{"Positive", 50, 3}, SimpleFlareCase{"Negative", 50, 3.5f},
                                  SimpleFlareCase{"Negative", 100, 5}}) {
    auto engine = makeEngine();
    loadScene(*engine, flareScene({{"type", "SimpleFlare"}, {"flareType", c.type}}, {0, 0, c.distance},
                                  {2, 4, 5}).dump());
    SceneObject* flare = engine->scene().find("Flare");
    step(*engine);
    const Vec3 s = flare->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.width) << c.type << " at " << c.distance;
    EXPECT_EQ(s.y, 4.0f);
    EXPECT_EQ(s.z, 5.0f);
  }
}

TEST(SimpleFlareTest, BeyondFadeDistTheScaleStaysAsLastSetAndTheNewScaleIsLogged) {
  auto engine = makeEngine();
  loadScene(*engine, flareScene({{"type", "SimpleFlare"}, {"FadeDist", 60}}, {0, 0, 50}, {2, 4, 5}).dump());
  SceneObject* flare = engine->scene().find("Flare");
  step(*engine);
  EXPECT_TRUE(engine->log().contains("(3.5, 4.0, 5.0)"));
  // At 90 the width would be 2 + 3 * 0.9 = 4.7 if FadeDist of 60 did not stop it; it must keep the
  // 3.5 from 50.
  engine->scene().find("Cam")->transform().setPosition({0, 0, 90});
  step(*engine, 3);
  EXPECT_FLOAT_EQ(flare->transform().localScale().x, 3.5f);
  EXPECT_FALSE(flare->getComponent<SimpleFlare>()->canFade);
}

TEST(SimpleFlareTest, TurnsAnAssignedTargetTowardsTheCameraWhileSeen) {
  auto engine = makeEngine();
  Json doc = flareScene({{"type", "SimpleFlare"}, {"target", "Glow"}}, {6, 0, 6});
  doc["objects"].push_back({{"name", "Glow"}, {"position", {0, 2, 0}}});
  loadScene(*engine, doc.dump());
  SceneObject* glow = engine->scene().find("Glow");
  step(*engine);
  EXPECT_FALSE(faces(*glow, {6, 0, 6}));
  // The flare's renderer is the one reported as seen, but the target is the one that turns; Glow
  // has no renderer of its own.
  notifyVisibility(*engine->scene().find("Flare")->getComponent<MeshRenderer>(), true);
  step(*engine);
  EXPECT_TRUE(faces(*glow, {6, 0, 6}));
}

}  // namespace
}  // namespace bp::test

// What the level drives besides its rules: the door on real trigger events, the parked car's
// alarm lights, and the bay marking's colour.
#include <gtest/gtest.h>

#include "engine/render/animation.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/collision_item.h"
#include "game/level/door.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

using Json = nlohmann::json;

// A door whose leaf slides 2 m along x over a 1 s clip; its trigger volume is 2 m wide at the
// origin. "Car" (tagged `tag`) is a kinematic body waiting well outside it.
Json doorScene(const std::string& tag, float animSpeed = 1) {
  return Json::parse(R"({"objects": [
    {"name": "Door", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "Animation", "clip": "Open", "clips": [{"name": "Open", "length": 1, "tracks": [
        {"path": "Leaf", "property": "position",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]}]}]},
      {"type": "Door"}],
     "children": [{"name": "Leaf"}]},
    {"name": "Car", "position": [20, 0, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]})")
      .patch(Json::array({Json{{"op", "add"}, {"path", "/objects/1/tag"}, {"value", tag}},
                          Json{{"op", "add"}, {"path", "/objects/0/components/2/AnimSpeed"}, {"value", animSpeed}}}));
}

class DoorTest : public ::testing::Test {
 protected:
  void load(const std::string& tag, float animSpeed = 1) {
    loadScene(*e, doorScene(tag, animSpeed).dump());
    step(*e);
    anim = e->find("Door")->getComponent<Animation>();
    clip = anim->state("Open");
    leaf = e->find("Door")->transform().find("Leaf");
    car = e->find("Car");
  }
  void enter() { car->transform().setPosition({0, 0, 0}); }
  void leave() { car->transform().setPosition({20, 0, 0}); }
  float leafX() const { return leaf->localPosition().x; }

  std::unique_ptr<Engine> e = makeEngine();
  Animation* anim = nullptr;
  AnimationState* clip = nullptr;
  Transform* leaf = nullptr;
  SceneObject* car = nullptr;
};

TEST_F(DoorTest, LeavingWhileItOpensClosesBackwardsFromWhereItStands) {
  load("Player");
  EXPECT_EQ(e->find("Door")->getComponent<Door>()->_animName, "Open");
  enter();
  step(*e, 32);
  ASSERT_TRUE(anim->isPlaying());
  EXPECT_EQ(clip->speed, 1.0f);
  const float openedTo = leafX();
  EXPECT_GT(openedTo, 0.8f);
  EXPECT_LT(openedTo, 1.2f);

  leave();
  step(*e, 2);  // the exit arrives, and the door turns round
  EXPECT_EQ(clip->speed, -1.0f);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(clip->normalizedTime(), openedTo / 2, 0.05f);
  float widest = leafX();
  for (int i = 0; i < 60; ++i) {
    step(*e);
    widest = std::max(widest, leafX());
  }
  EXPECT_LE(widest, openedTo + 0.05f);  // it never jumped open first
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_LE(clip->normalizedTime(), 0.0f);
  EXPECT_NEAR(leafX(), 0.0f, 1e-4f);
}

TEST_F(DoorTest, LeavingAnOpenDoorClosesItFromTheEndAtTheNegatedSpeed) {
  load("Player", 2);
  enter();
  step(*e, 40);  // fully open after 0.5 s; the finished clip has rewound its time to 0
  ASSERT_FALSE(anim->isPlaying());
  EXPECT_NEAR(leafX(), 2.0f, 1e-4f);
  leave();
  step(*e, 2);
  EXPECT_EQ(clip->speed, -2.0f);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_GT(clip->normalizedTime(), 0.9f);
  EXPECT_GT(leafX(), 1.7f);
  step(*e, 35);
  EXPECT_NEAR(leafX(), 0.0f, 1e-4f);
}

TEST_F(DoorTest, EnteringAgainReopensFromTheStart) {
  load("Player");
  enter();
  step(*e, 30);
  leave();
  step(*e, 10);
  enter();
  step(*e, 2);
  EXPECT_EQ(clip->speed, 1.0f);
  EXPECT_LT(clip->normalizedTime(), 0.1f);
}

TEST_F(DoorTest, OnlyThePlayerOpensIt) {
  load("Trailer");
  enter();
  step(*e, 30);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(leafX(), 0.0f);
}

TEST(DoorWithoutAnimation, IgnoresThePlayer) {
  auto e = makeEngine();
  auto doc = doorScene("Player");
  doc["objects"][0]["components"].erase(1);  // no Animation
  loadScene(*e, doc.dump());
  step(*e);
  e->find("Car")->transform().setPosition({0, 0, 0});
  step(*e, 5);
  e->find("Car")->transform().setPosition({20, 0, 0});
  step(*e, 5);
  EXPECT_EQ(e->find("Door")->getComponent<Door>()->_animName, "");
  EXPECT_EQ(e->scene().findByPath("Door/Leaf")->transform().localPosition().x, 0.0f);
}

// A parked car with two alarm lights, the right one off to begin with.
constexpr const char* kParkedCar = R"({"objects": [
  {"name": "Parked", "components": [
    {"type": "CollisionItemCar", "AlarmDelay": 0.5, "AlarmLights": ["Parked/Left", "Parked/Right"]}],
   "children": [
     {"name": "Left", "components": [{"type": "Light", "color": "#FFA000"}]},
     {"name": "Right", "components": [{"type": "Light", "color": "#FFA000", "enabled": false}]}]}]})";

TEST(CarAlarm, BlinksEveryAlarmLightEachDelay) {
  auto e = makeEngine();
  loadScene(*e, kParkedCar);
  step(*e);
  auto* car = e->find("Parked")->getComponent<CollisionItemCar>();
  Light* left = e->scene().findByPath("Parked/Left")->getComponent<Light>();
  Light* right = e->scene().findByPath("Parked/Right")->getComponent<Light>();
  ASSERT_EQ(car->AlarmLights.size(), 2u);
  step(*e, 60);
  EXPECT_TRUE(left->enabled());  // nothing starts the alarm by itself
  EXPECT_FALSE(right->enabled());

  car->startTask(car->CarAlarm());
  // Each light flips at once, then every 0.5 s, each from its own state.
  const struct {
    int frames;
    bool left;
  } ticks[] = {{0, false}, {15, false}, {20, true}, {30, false}, {30, true}};
  for (const auto& t : ticks) {
    step(*e, t.frames);
    EXPECT_EQ(left->enabled(), t.left) << "after " << t.frames << " more frames";
    EXPECT_NE(right->enabled(), left->enabled());
  }
  EXPECT_TRUE(left->gameObject().activeSelf());  // the light switches, not its object
}

TEST(BayMarking, IsWhiteWhileEmptyAndGreenWhileTheVehicleStandsInTheBay) {
  auto e = makeEngine();
  auto doc = levelScene({{"ParkRenderer", "Bay"}});
  const Json marking = {{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", "materials/unlit.json"}};
  doc["objects"].push_back({{"name", "Bay"}, {"components", nlohmann::json::array({marking})}});
  doc["objects"].push_back({{"name", "OtherQuad"}, {"components", nlohmann::json::array({marking})}});
  loadScene(*e, doc.dump());
  step(*e);
  LevelView view{*e};
  auto* bay = e->find("Bay")->getComponent<MeshRenderer>();
  EXPECT_EQ(bay->material().color(), Color::white());

  view.manager().tFront = view.manager().tBack = true;
  step(*e);
  EXPECT_EQ(bay->material().color(), Color::green());
  // The bay has a material of its own: the asset and the other users of it keep their colour.
  EXPECT_EQ(e->find("OtherQuad")->getComponent<MeshRenderer>()->sharedMaterial()->color(), Color::white());

  view.manager().tBack = false;
  step(*e);
  EXPECT_EQ(bay->material().color(), Color::white());
}

}  // namespace
}  // namespace bp::test

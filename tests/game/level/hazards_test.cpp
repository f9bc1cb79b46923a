// Bay volumes and obstacles driven by real physics events.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

using Json = nlohmann::json;
using Jsons = std::vector<Json>;

Json comp(const std::string& type) { return Json{{"type", type}}; }

// Builds a unit cube. Without `body` it has a collider but no Rigidbody, so it stays where it is
// put; with it the object falls and can be moved by physics. The extra components come last in the
// list.
Json box(const std::string& name, const std::string& tag, Json pos, Jsons extra = {}, bool body = false) {
  Json comps = Json::array({Json{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}});
  if (body) comps.push_back(Json{{"type", "Rigidbody"}, {"mass", 1}});
  for (auto& c : extra) comps.push_back(c);
  return {{"name", name}, {"tag", tag}, {"position", pos}, {"components", comps}};
}

class Hazards : public ::testing::Test {
 protected:
  // The level scene; `objects` are added, and a "Car" body tagged "Player" falls from `drop`.
  void load(const Jsons& objects, nlohmann::json drop = {0, 1.2, 0}, int hits = 0) {
    auto doc = levelScene();
    // Index 1 is the plain "Car" in levelScene's object order, so this replaces it with a falling
    // body instead of adding a second player.
    doc["objects"][1] = box("Car", "Player", drop, {}, true);
    for (auto& o : objects) doc["objects"].push_back(o);
    loadScene(*e, doc.dump());
    // Set after loading, because the manager that holds the count is created by the load. Starting
    // at 3, for example, puts the level one hit from the loss.
    view.manager().CollisionCount = hits;
  }
  std::unique_ptr<Engine> e = makeEngine();
  // Declared after the engine, since it binds a reference to *e while the fixture is being built.
  LevelView view{*e};
};

// Runs the scene "ParkingDemo" rather than the fixture's document, so rolling, bay volumes, hold
// and award work together: no hits give three coins, 1400 + 3 = 1403.
TEST_F(Hazards, ACarRollingIntoTheBayWinsThreeCoins) {
  e->service<Store>()->setInt("Coins", 1400);
  ASSERT_TRUE(e->scenes().loadNow("ParkingDemo").ok);
  step(*e, 400);
  EXPECT_EQ(e->service<Store>()->getInt("Coins"), 1403);
  EXPECT_TRUE(e->log().contains("level won with 0 hits"));
}

TEST_F(Hazards, TheFourthCountedHitLosesAndFreezesTheVehicle) {
  // The car starts at height 1.2 above a cube of height 1, which leaves a gap of 0.2 to fall
  // through before the contact. That hit raises the preset 3 to 4.
  load({box("Cone", "Untagged", {0, 0, 0}, {comp("CollisionItem")})}, {0, 1.2, 0}, 3);
  step(*e, 60);
  EXPECT_EQ(view.text("UI/Hits"), "4");
  EXPECT_TRUE(view.shown("UI/Failed"));
  EXPECT_FALSE(view.shown("UI/Controls"));
  EXPECT_TRUE(e->scene().find("Car")->getComponent<Rigidbody>()->isKinematic());
  // The loss removes the manager component, so view.manager() must not be called from here on; the
  // labels and panels stay readable.
  EXPECT_EQ(e->scene().find("Manager")->getComponent<ParkingManager>(), nullptr);
}

TEST_F(Hazards, BumpsWithinThreeSecondsCountOnceAndEachObstacleCoolsAlone) {
  load({box("Cone", "Untagged", {0, 0, 0}, {comp("CollisionItem")}),
        box("Barrel", "Untagged", {5, 0, 0}, {comp("CollisionItem")})});
  step(*e, 60);
  EXPECT_EQ(view.manager().CollisionCount, 1);
  SceneObject* car = e->scene().find("Car");
  // Lifting the car back over the cone makes it fall again and cause a new contact, which the
  // cone's cooldown has to swallow. The barrel keeps its own cooldown, so it counts while the cone
  // is still cooling.
  car->transform().setPosition({0, 1.2f, 0});  // a second bump on the cooling cone
  step(*e, 30);
  EXPECT_EQ(view.manager().CollisionCount, 1);
  car->transform().setPosition({5, 1.2f, 0});  // another obstacle counts
  step(*e, 30);
  EXPECT_EQ(view.manager().CollisionCount, 2);
  step(*e, 120);  // the cone has cooled
  car->transform().setPosition({0, 1.2f, 0});
  step(*e, 30);
  EXPECT_EQ(view.manager().CollisionCount, 3);
  EXPECT_EQ(view.text("UI/Hits"), "3");
}

// The loss is immediate but milder than the one by a fourth hit: the controls stay visible and the
// car's body does not become kinematic. Since playOnAwake is off, the alarm of the parked car can
// be playing at the end just because of the touch.
TEST_F(Hazards, TouchingAParkedCarLosesAtOnce) {
  load({box("Parked", "Untagged", {0, 0, 0},
            {comp("CollisionItemCar"),
             Json{{"type", "AudioSource"}, {"clip", "sounds/car_alarm.wav"}, {"playOnAwake", false}}})});
  // Added behind the level manager, which remains the first component as LevelView::manager()
  // requires.
  auto& alarm = e->scene().find("Manager")->addComponent<AudioSource>();
  alarm.clip.name = "sounds/obstacle_alarm.wav";
  view.manager().AlarmSound = &alarm;
  step(*e, 60);
  EXPECT_EQ(view.text("UI/Hits"), "1");
  EXPECT_TRUE(view.shown("UI/Failed"));
  EXPECT_TRUE(view.shown("UI/Controls"));
  EXPECT_FALSE(e->scene().find("Car")->getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(e->scene().find("Parked")->getComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(e->scene().find("Manager")->getComponent<ParkingManager>(), nullptr);
}

// The trailer drops on the cone without raising the count, then is set into corner volume 2, whose
// report appears in t1.
TEST_F(Hazards, ATrailerCountsInTheCornersButNotAsAHit) {
  load({box("Cone", "Untagged", {0, 0, 0}, {comp("CollisionItem")}),
        box("Trailer", "Trailer", {0, 1.2, 0}, {}, true),
        Json{{"name", "Corner"}, {"position", {8, 0, 0}},
             {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                                         Json{{"type", "ParkingTrigger"}, {"tNum", 2}, {"tManager", "Manager"}}})}}},
       {8, 5, 0});
  // Without gravity the car stays at height 5. Otherwise it would fall through the corner volume
  // below it and could set t1 in place of the trailer.
  e->scene().find("Car")->getComponent<Rigidbody>()->setUseGravity(false);
  step(*e, 60);
  EXPECT_EQ(view.manager().CollisionCount, 0);
  e->scene().find("Trailer")->transform().setPosition({8, 0, 0});
  step(*e, 3);
  EXPECT_TRUE(view.manager().t1);
}

}  // namespace
}  // namespace bp::test

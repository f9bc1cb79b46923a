// The choice of controls on the first entry into a level: it stands over every gameplay scene
// while "ControlChosen" is not set, holds the level still (clock, vehicle) with the driving
// controls and their pause button out of reach, stores the choice under "Controll" through a tap
// or the keys, gives the level that control at once and is not offered again.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/script_player.h"
#include "game/level/parking_level.h"
#include "game/level/show_me.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/control_choice.h"
#include "game/vehicle/control_hint.h"
#include "tests/game/gameplay/gameplay_fixture.h"
#include "tests/game/gameplay/level_drive.h"

using namespace bp;
using namespace gameplay_test;

namespace {

constexpr const char* kOverlay = "HUD/ControlChoice";
const char* const kCards[] = {"HUD/ControlChoice/Arrows", "HUD/ControlChoice/Wheel", "HUD/ControlChoice/Tilt"};

// A player who never chose: the store holds only what the scene needs.
std::unique_ptr<Engine> newPlayerIn(const std::string& scene, std::initializer_list<std::pair<const char*, int>> saved) {
  auto e = test::makeEngine({.controlsChosen = false});
  Store* store = e->service<Store>();
  for (const auto& [key, value] : saved) store->setInt(key, value);
  store->setInt("Loaded", 3);
  EXPECT_TRUE(e->scenes().loadNow(scene).ok) << scene;
  return e;
}

bool shown(Engine& e, const char* path) {
  SceneObject* o = e.scene().findByPath(path);
  return o && o->activeInHierarchy();
}

void clickCard(Engine& e, int mode) {
  SceneObject* card = e.scene().findByPath(kCards[mode]);
  ASSERT_NE(card, nullptr) << kCards[mode];
  card->getComponent<Button>()->click();
}

// A tap of the mouse (touch 0) on the centre of `path`, one frame down and one up.
void tapAt(Engine& e, const char* path) {
  SceneObject* o = e.scene().findByPath(path);
  ASSERT_NE(o, nullptr) << path;
  const Vec3 c = o->getComponent<RectTransform>()->worldPointOf({0.5f, 0.5f});
  Input& in = *e.service<Input>();
  in.mouseMove({c.x, c.y});
  in.mouseButtonEvent(true, {c.x, c.y});
  test::step(e, 1, kDt);
  in.mouseButtonEvent(false, {c.x, c.y});
  test::step(e, 1, kDt);
}

void press(Engine& e, Key k) {
  Input& in = *e.service<Input>();
  in.setKey(k, true);
  test::step(e, 1, kDt);
  in.setKey(k, false);
  test::step(e, 1, kDt);
}

CarInput* inputOf(Engine& e) { return e.scene().findByPath("HUD")->getComponent<CarInput>(); }

// The choice stands over each of the four gameplay scenes before anything of the level runs.
struct SceneCase {
  const char* scene;
  const char* levelKey;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }
class ControlChoiceScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ControlChoiceScenes, HoldsTheLevelUntilChosen) {
  const SceneCase c = GetParam();
  auto e = newPlayerIn(c.scene, {{c.levelKey, 1}, {"car", 0}});
  test::step(*e, 90, kDt);
  EXPECT_TRUE(shown(*e, kOverlay));
  EXPECT_FALSE(shown(*e, "HUD/Controls")) << "the driving controls (and pause) wait behind the choice";
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  EXPECT_EQ(e->time().time(), 0.0f) << "not one frame of the level's time ran";
  EXPECT_FALSE(inputOf(*e)->started);

  clickCard(*e, ControlChoice::kArrows);
  test::step(*e, 60, kDt);
  EXPECT_FALSE(shown(*e, kOverlay));
  EXPECT_TRUE(shown(*e, "HUD/Controls"));
  EXPECT_EQ(e->time().timeScale(), 1.0f);
  EXPECT_NEAR(e->time().time(), 1.0f, 0.02f);
  EXPECT_TRUE(inputOf(*e)->started) << "the input found the vehicle once the level ran";
}

INSTANTIATE_TEST_SUITE_P(, ControlChoiceScenes,
                         ::testing::Values(SceneCase{"GamePlay", "Currentlevel"}, SceneCase{"GameCity", "Currentlevelcity"},
                                           SceneCase{"MainLevel", "BusLevelID"}, SceneCase{"MainLevelNight", "BusLevelID"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Level 6 gives 55 seconds: none of them pass, and the vehicle does not move, while the choice
// is up for five seconds; once chosen the clock runs and the vehicle drives.
TEST(ControlChoice, TheClockAndTheVehicleWaitForTheChoice) {
  auto e = newPlayerIn("GamePlay", {{"Currentlevel", 5}, {"car", 0}});
  test::step(*e, 2, kDt);
  ParkingManager* manager = e->findWithTag("Manager")->getComponent<ParkingManager>();
  ASSERT_TRUE(manager->timeLimit);
  SceneObject* vehicle = e->findWithTag("Player");
  const Vec3 start = vehicle->transform().position();
  const float budget = manager->seconds;
  test::step(*e, 300, kDt);
  EXPECT_EQ(manager->seconds, budget);
  EXPECT_EQ(manager->minutes, 0);
  EXPECT_EQ(vehicle->transform().position(), start);

  clickCard(*e, ControlChoice::kWheel);
  test::step(*e, 30, kDt);
  inputOf(*e)->Throttle();
  test::step(*e, 120, kDt);
  EXPECT_NEAR(manager->seconds, budget - 2.5f, 0.1f);
  EXPECT_GT(glm::length(vehicle->transform().position() - start), 1.0f) << "the vehicle drives";
}

// Each choice is stored under "Controll" and this very level shows its controls.
TEST(ControlChoice, EachChoiceIsStoredAndShown) {
  struct Row {
    int mode;
    bool arrows, wheel;
  } rows[] = {{ControlChoice::kArrows, true, false}, {ControlChoice::kWheel, false, true}, {ControlChoice::kTilt, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    auto e = newPlayerIn("GamePlay", {{"Currentlevel", 0}, {"car", 0}, {"Controll", 1}});
    test::step(*e, 5, kDt);
    clickCard(*e, r.mode);
    test::step(*e, 1, kDt);
    const Store& store = *e->service<Store>();
    EXPECT_EQ(store.getInt("Controll", -1), r.mode);
    EXPECT_EQ(store.getInt("ControlChosen", -1), 3);
    EXPECT_EQ(inputOf(*e)->controllType, r.mode);
    // At once, and still after the input's own start has read the store.
    for (int frames : {0, 60}) {
      test::step(*e, frames, kDt);
      EXPECT_EQ(shown(*e, "HUD/Controls/Arrows"), r.arrows) << frames;
      EXPECT_EQ(shown(*e, "HUD/Controls/Wheel"), r.wheel) << frames;
      EXPECT_TRUE(shown(*e, "HUD/Controls/Accelerator"));
      EXPECT_TRUE(shown(*e, "HUD/Controls/Pause"));
    }
  }
}

// The driving controls come back from behind the choice in the layout the player saved.
TEST(ControlChoice, TheControlsComeBackInTheSavedLayout) {
  auto e = newPlayerIn("GamePlay", {{"Currentlevel", 0}, {"car", 0}});
  Store& store = *e->service<Store>();
  store.setFloat("ButtonX00", 1);
  store.setFloat("ButtonX0", 640);
  store.setFloat("ButtonY0", 300);
  store.setFloat("ButtonZ0", 0);
  test::step(*e, 5, kDt);
  clickCard(*e, ControlChoice::kArrows);
  test::step(*e, 2, kDt);
  const Vec3 at = e->scene().findByPath("HUD/Controls/Accelerator")->transform().position();
  EXPECT_NEAR(at.x, 640, 0.5f);
  EXPECT_NEAR(at.y, 300, 0.5f);
}

// The keys: Left / Right move the gold mark (starting on the stored mode, and wrapping), Enter
// or Space takes it, 1 to 3 take a choice at once.
TEST(ControlChoice, KeysPickAChoice) {
  struct Row {
    int stored;
    std::vector<Key> keys;
    int chosen;
  } rows[] = {
      {1, {Key::Right, Key::Enter}, ControlChoice::kTilt},
      {1, {Key::Left, Key::Enter}, ControlChoice::kArrows},
      {0, {Key::Left, Key::Space}, ControlChoice::kTilt},
      {2, {Key::D, Key::Enter}, ControlChoice::kArrows},
      {1, {Key::Enter}, ControlChoice::kWheel},
      {1, {Key::Num1}, ControlChoice::kArrows},
      {0, {Key::Num3}, ControlChoice::kTilt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stored " << r.stored << ", " << r.keys.size() << " keys, chosen " << r.chosen);
    auto e = newPlayerIn("GamePlay", {{"Currentlevel", 0}, {"car", 0}, {"Controll", r.stored}});
    test::step(*e, 5, kDt);
    ControlChoice* choice = e->scene().findByPath(kOverlay)->getComponent<ControlChoice>();
    EXPECT_EQ(choice->focused(), r.stored);
    for (Key k : r.keys) {
      const int before = choice->focused();
      press(*e, k);
      if (!choice->up()) break;
      for (int m = 0; m < ControlChoice::kModes; ++m)
        EXPECT_EQ(shown(*e, (std::string(kCards[m]) + "/Mark").c_str()), m == choice->focused()) << "after moving from " << before;
    }
    EXPECT_FALSE(shown(*e, kOverlay));
    EXPECT_EQ(e->service<Store>()->getInt("Controll", -1), r.chosen);
  }
}

// Once chosen, never again: the next entry (the store kept) starts driving at once, in the mode
// chosen. A store from before the choice existed (a returning player) is offered it once too.
TEST(ControlChoice, IsOfferedOnceThenNeverAgain) {
  auto e = test::makeEngine({.controlsChosen = false});
  Store* store = e->service<Store>();
  for (const auto& [key, value] : {std::pair{"FirstRun", 3}, {"Controll", 1}, {"Coins", 1400}, {"Loaded", 3}})
    store->setInt(key, value);
  ASSERT_TRUE(e->scenes().loadNow("GameCity").ok);
  test::step(*e, 10, kDt);
  ASSERT_TRUE(shown(*e, kOverlay));
  tapAt(*e, "HUD/ControlChoice/Tilt/Card");
  EXPECT_FALSE(shown(*e, kOverlay));
  EXPECT_EQ(store->getInt("Controll", -1), ControlChoice::kTilt);

  for (const char* scene : {"GamePlay", "GameCity", "MainLevel"}) {
    SCOPED_TRACE(scene);
    store->setInt("Loaded", 3);
    ASSERT_TRUE(e->scenes().loadNow(scene).ok);
    EXPECT_FALSE(shown(*e, kOverlay)) << "hidden as the level is made";
    const float t0 = e->time().time();
    test::step(*e, 60, kDt);
    EXPECT_FALSE(shown(*e, kOverlay));
    EXPECT_TRUE(shown(*e, "HUD/Controls"));
    EXPECT_FALSE(shown(*e, "HUD/Controls/Arrows")) << "tilt shows no steering control";
    EXPECT_FALSE(shown(*e, "HUD/Controls/Wheel"));
    EXPECT_NEAR(e->time().time() - t0, 1.0f, 0.02f) << "the level runs from its first frame";
  }
}

// While the choice is up, a tap where the pause button stands reaches the shade, not the button.
TEST(ControlChoice, ThePauseButtonCannotBePressedBehindIt) {
  auto e = newPlayerIn("GamePlay", {{"Currentlevel", 0}, {"car", 0}});
  test::step(*e, 5, kDt);
  tapAt(*e, "HUD/Controls/Pause");
  test::step(*e, 5, kDt);
  EXPECT_FALSE(shown(*e, "HUD/PausePanel"));
  EXPECT_TRUE(shown(*e, kOverlay));
  EXPECT_EQ(e->time().timeScale(), 0.0f);
  // Chosen, the pause button works.
  clickCard(*e, ControlChoice::kWheel);
  test::step(*e, 5, kDt);
  tapAt(*e, "HUD/Controls/Pause");
  EXPECT_TRUE(shown(*e, "HUD/PausePanel"));
  EXPECT_EQ(e->time().timeScale(), 0.0f);
}

// Runs that drive a level by themselves are not held: an input script, and the autopilot of
// "Show me". They leave the choice for later ("ControlChosen" stays unset).
TEST(ControlChoice, ScriptedRunsAndShowMeAreNotHeld) {
  {
    auto e = test::makeEngine({.controlsChosen = false});
    std::string error;
    ASSERT_TRUE(e->service<ScriptPlayer>()->load("at 10 key up down\n", "drive", e->types(), error)) << error;
    e->service<Store>()->setInt("Loaded", 3);
    ASSERT_TRUE(e->scenes().loadNow("GamePlay").ok);
    test::step(*e, 60, kDt);
    EXPECT_FALSE(shown(*e, kOverlay));
    EXPECT_TRUE(inputOf(*e)->started);
    EXPECT_FALSE(e->service<Store>()->hasKey("ControlChosen"));
  }
  {
    ShowMe::forget();
    auto e = enterGamePlay(0, 0);
    test::step(*e, 60, kDt);
    e->service<Store>()->deleteKey("ControlChosen");
    controller<ShowMe>(*e)->Watch();
    test::step(*e, 3, kDt);
    EXPECT_FALSE(shown(*e, kOverlay));
    test::step(*e, 120, kDt);
    ShowMe* showMe = controller<ShowMe>(*e);
    EXPECT_TRUE(showMe->driving());
    EXPECT_GT(e->time().time(), 1.5f);
    EXPECT_FALSE(e->service<Store>()->hasKey("ControlChosen"));
    ShowMe::forget();
  }
}

}  // namespace

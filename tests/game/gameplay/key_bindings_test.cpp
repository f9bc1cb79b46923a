// The key list beside the pause panel of the real "GamePlay" scene, worked by scripted taps and
// keys: a remapped key drives at once and in the next scene, a key another action had swaps with
// it, Escape cancels, "Reset keys" and a damaged stored value give the default keys, the camera,
// guide-arrow and pause keys click their HUD buttons, and without a keyboard the list is hidden.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/camera/camera_manager.h"
#include "game/controls/key_map.h"
#include "game/level/level_links.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;
using namespace gameplay_test;

namespace {

constexpr const char* kRows = "HUD/PausePanel/Keys/Box/Rows/";

class KeyBindings : public ::testing::Test {
 protected:
  void enter(std::initializer_list<std::pair<const char*, int>> saved = {}) {
    e = bp::test::makeEngine();
    Store* store = e->service<Store>();
    for (const auto& [key, value] : saved) store->setInt(key, value);
    enterAgain();
  }
  // The scene again, with the store as it is (a new scene start).
  void enterAgain() {
    e->service<Store>()->setInt("Loaded", 3);
    ASSERT_TRUE(e->scenes().loadNow("GamePlay").ok);
    start = e->time().frameCount();
    run("", 30);  // the input has found the vehicle
  }
  // Feeds script lines at frames counted from the scene's start and runs until frame `until`.
  void run(const std::string& text, uint64_t until) { bp::test::runScript(*e, text, until, start, kDt); }
  SceneObject* object(const std::string& path) {
    SceneObject* o = e->scene().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string chip(const std::string& action, int slot) {
    return object(kRows + action + "/Key" + std::to_string(slot) + "/Label")->getComponent<Text>()->text;
  }
  bool asking(const std::string& action) { return object(kRows + action + "/Prompt")->activeInHierarchy(); }
  CarInput& input() { return *object("HUD")->getComponent<CarInput>(); }
  float speed() { return e->findWithTag("Player")->getComponent<CarController>()->CurrentSpeed(); }
  Store& store() { return *e->service<Store>(); }
  bool paused() { return e->time().timeScale() == 0.0f; }

  static constexpr double kDt = 1.0 / 60.0;
  std::unique_ptr<Engine> e;
  uint64_t start = 0;
};

TEST_F(KeyBindings, ThrottleRemappedToTDrivesWithTAndTheNextSceneKeepsIt) {
  enter();
  run("at 40 tap HUD/Controls/Pause\n"
      "at 45 tap HUD/PausePanel/Keys/Box/Rows/Throttle/Key0\n",
      46);
  ASSERT_TRUE(paused());
  ASSERT_TRUE(object("HUD/PausePanel/Keys/Box")->activeInHierarchy()) << "headless runs have a keyboard";
  EXPECT_EQ(chip("Throttle", 1), "W");
  EXPECT_EQ(chip("Brake", 0), "SPACE");
  EXPECT_TRUE(asking("Throttle"));
  EXPECT_EQ(object(std::string(kRows) + "Throttle/Prompt")->getComponent<Text>()->text, "Press a key\u2026");
  EXPECT_FALSE(object(std::string(kRows) + "Throttle/Key0")->activeInHierarchy());

  run("at 50 key t down\nat 52 key t up\n", 53);
  EXPECT_FALSE(asking("Throttle"));
  EXPECT_EQ(chip("Throttle", 0), "T");
  EXPECT_EQ(store().getInt("KeyBindings0"), KeyMap::encode(KeyAction::Throttle, {Key::T, Key::W, Key::None}));
  EXPECT_EQ(input().keyMap().keys(KeyAction::Throttle)[0], Key::T) << "handed to the driving input at once";

  run("at 60 tap HUD/PausePanel/Resume\nat 70 key up down\n", 130);
  ASSERT_FALSE(paused());
  EXPECT_EQ(input().ThrottleInput, 0) << "Up no longer drives";
  EXPECT_LT(speed(), 0.5f);
  run("at 131 key up up\nat 132 key t down\n", 250);
  EXPECT_EQ(input().ThrottleInput, 1);
  EXPECT_GT(speed(), 3.0f) << "T drives";

  // A new scene reads the bindings back from the store.
  enterAgain();
  EXPECT_EQ(input().keyMap().keys(KeyAction::Throttle)[0], Key::T);
  run("at 40 key t down\n", 160);
  EXPECT_GT(speed(), 3.0f);
  run("at 161 key t up\nat 170 tap HUD/Controls/Pause\n", 172);
  EXPECT_EQ(chip("Throttle", 0), "T");
}

TEST_F(KeyBindings, EscapeCancelsAndAKeyAnotherActionHadSwapsWithIt) {
  enter();
  run("at 40 tap HUD/Controls/Pause\n"
      "at 45 tap HUD/PausePanel/Keys/Box/Rows/Throttle/Key0\n"
      "at 50 key escape down\nat 51 key escape up\n",
      52);
  EXPECT_FALSE(asking("Throttle"));
  EXPECT_EQ(chip("Throttle", 0), "\u2191");
  EXPECT_FALSE(store().hasKey("KeyBindings0")) << "a cancel saves nothing";
  EXPECT_TRUE(paused()) << "Escape ended the question, not the pause";

  run("at 60 tap HUD/PausePanel/Keys/Box/Rows/Throttle/Key0\n"
      "at 65 key d down\nat 66 key d up\n",
      67);
  EXPECT_EQ(chip("Throttle", 0), "D");
  EXPECT_EQ(chip("SteerRight", 1), "\u2191") << "steering right took Up in exchange";
  const KeyMap stored = KeyMap::load(&store());
  EXPECT_EQ(stored.keys(KeyAction::Throttle), (KeyMap::Slots{Key::D, Key::W, Key::None}));
  EXPECT_EQ(stored.keys(KeyAction::SteerRight), (KeyMap::Slots{Key::Right, Key::Up, Key::None}));

  // Reverse's only key cannot go into throttle's empty slot: the row says whose it is and waits.
  run("at 70 tap HUD/PausePanel/Keys/Box/Rows/Throttle/Key2\n"
      "at 75 key r down\nat 76 key r up\n",
      77);
  EXPECT_TRUE(asking("Throttle"));
  EXPECT_EQ(object(std::string(kRows) + "Throttle/Prompt")->getComponent<Text>()->text, "In use: REVERSE");
  EXPECT_EQ(chip("Reverse", 0), "R");
  run("at 80 key x down\nat 81 key x up\n", 82);
  EXPECT_EQ(chip("Throttle", 2), "X");

  run("at 90 tap HUD/PausePanel/Keys/Box/Reset/Label\n", 92);
  EXPECT_EQ(KeyMap::load(&store()), KeyMap::defaults());
  EXPECT_EQ(input().keyMap(), KeyMap::defaults());
  EXPECT_EQ(chip("Throttle", 0), "\u2191");
  EXPECT_EQ(chip("Throttle", 2), "\u2013");
}

TEST_F(KeyBindings, ADamagedStoredValueGivesTheDefaultKeysAndALogLine) {
  enter({{"KeyBindings0", 12345}});
  EXPECT_EQ(input().keyMap(), KeyMap::defaults());
  bool said = false;
  for (const std::string& line : e->log().lines())
    said |= line == "KeyBindings: KeyBindings0 holds 12345, not a binding; using the default keys";
  EXPECT_TRUE(said);
  run("at 40 key w down\n", 160);
  EXPECT_GT(speed(), 3.0f);
}

TEST_F(KeyBindings, CameraGuideAndPauseKeysClickTheirHudButtons) {
  enter();
  CameraManager* cams = object("Main Camera")->getComponent<CameraManager>();
  ASSERT_NE(cams, nullptr);
  const int camera = cams->CameraID;
  SceneObject* arrow = findTaggedEvenHidden(*e, "Helper");
  ASSERT_NE(arrow, nullptr);
  const bool arrowShown = arrow->activeSelf();
  run("at 40 key c down\nat 41 key c up\nat 42 key g down\nat 43 key g up\n", 45);
  EXPECT_NE(cams->CameraID, camera);
  EXPECT_NE(arrow->activeSelf(), arrowShown);
  run("at 50 key p down\nat 51 key p up\n", 52);
  EXPECT_TRUE(paused());
  const int pausedCamera = cams->CameraID;
  run("at 55 key c down\nat 56 key c up\nat 57 key p down\nat 58 key p up\n", 60);
  EXPECT_TRUE(paused()) << "the pause button is hidden while paused";
  EXPECT_EQ(cams->CameraID, pausedCamera) << "so is the camera button";
}

// The bus levels keep the HUD shown under their pause panel: its keys still click nothing there.
TEST_F(KeyBindings, WhilePausedTheKeysClickNothingEvenWhereTheHudStaysShown) {
  e = bp::test::makeEngine();
  e->service<Store>()->setInt("Loaded", 3);
  ASSERT_TRUE(e->scenes().loadNow("MainLevel").ok);
  start = e->time().frameCount();
  run("at 40 key p down\nat 41 key p up\n", 42);
  ASSERT_TRUE(paused());
  ASSERT_TRUE(object("HUD/Controls/Pause")->activeInHierarchy());
  CameraManager* cams = object("Main Camera")->getComponent<CameraManager>();
  ASSERT_NE(cams, nullptr);
  const int camera = cams->CameraID;
  run("at 45 key c down\nat 46 key c up\n", 50);
  EXPECT_EQ(cams->CameraID, camera);
  run("at 55 tap HUD/PausePanel/Resume\nat 60 key c down\nat 61 key c up\n", 62);
  EXPECT_FALSE(paused());
  EXPECT_NE(cams->CameraID, camera) << "once resumed the camera key works";
}

TEST_F(KeyBindings, WithoutAKeyboardTheListStaysHidden) {
  e = bp::test::makeEngine();
  auto* platform = dynamic_cast<HeadlessPlatform*>(e->service<Platform>());
  ASSERT_NE(platform, nullptr);
  platform->setKeyboard(false);
  enterAgain();
  run("at 40 tap HUD/Controls/Pause\n", 42);
  ASSERT_TRUE(paused());
  EXPECT_FALSE(object("HUD/PausePanel/Keys/Box")->activeInHierarchy());
  EXPECT_TRUE(object("HUD/PausePanel/Resume")->activeInHierarchy());
}

// Beside the card, clear of its buttons, of the ad box shown with the pause and of the orbit
// camera switch above it, and inside the screen, at the window shapes of desktops.
TEST_F(KeyBindings, TheListStaysClearOfTheCardTheAdBoxAndTheOrbitSwitch) {
  using bp::test::ScreenShape;
  for (const ScreenShape a : {ScreenShape{"16:9", 1280, 720}, ScreenShape{"19.5:9", 2340, 1080},
                              ScreenShape{"16:10", 1680, 1050}, ScreenShape{"4:3", 1024, 768}}) {
    SCOPED_TRACE(a.name);
    e = bp::test::makeEngine();
    bp::test::setScreen(*e, a);
    enterAgain();
    run("at 40 tap HUD/Controls/Pause\n", 42);
    const auto [lo, hi] = bp::test::screenBox(*object("HUD/PausePanel/Keys/Box"));
    EXPECT_GE(lo.x, 0.0f);
    EXPECT_GE(lo.y, 0.0f);
    EXPECT_LE(hi.x, float(a.width));
    EXPECT_LE(hi.y, float(a.height));
    const auto [cardLo, cardHi] = bp::test::screenBox(*object("HUD/PausePanel/Card"));
    EXPECT_GE(lo.x, cardHi.x) << "right of the card and its buttons";
    const auto [orbitLo, orbitHi] = bp::test::screenBox(*object("HUD/OrbitDrag"));
    EXPECT_LE(hi.y, orbitLo.y) << "below the orbit switch";
    ASSERT_NE(AdManager::_Instance, nullptr);
    ASSERT_TRUE(AdManager::_Instance->mrecShowing());
    const auto [adLo, adHi] = bp::test::screenBox(*AdManager::_Instance->mrec.get());
    EXPECT_TRUE(adHi.x <= lo.x || adLo.x >= hi.x || adHi.y <= lo.y || adLo.y >= hi.y) << "clear of the ad box";
    // Every row fits the box.
    const auto [rowLo, rowHi] = bp::test::screenBox(*object(std::string(kRows) + "Pause"));
    EXPECT_GE(rowLo.y, lo.y);
    EXPECT_LE(rowHi.x, hi.x);
  }
}

}  // namespace

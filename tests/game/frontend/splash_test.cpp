// The splash components: the first-launch sound default, and the background load of SplashLoading.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/runtime.h"
#include "engine/store/store.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

TEST(Splash, SoundIsSwitchedOnOnlyOnTheFirstLaunch) {
  struct Case {
    int music, sound;          // stored before (-1: absent)
    int soundAfter, musicAfter;
  };
  // Once "Music" is 1 a player's "sound off" stays off.
  for (const Case& c : {Case{-1, -1, 1, 1}, Case{1, 0, 0, 1}, Case{0, 0, 1, 1}, Case{2, 0, 0, 2}}) {
    for (const char* type : {"SplashScript", "SplashLoading"}) {
      SCOPED_TRACE(std::string(type) + " music " + std::to_string(c.music));
      auto e = makeEngine();
      if (c.music >= 0) storeOf(*e).setInt("Music", c.music);
      if (c.sound >= 0) storeOf(*e).setInt("Sound", c.sound);
      // SplashLoading's scene does not exist, so the run stays here to be looked at.
      const std::string extra = std::string(type) == "SplashLoading" ? R"(, "levelName": "Nowhere")" : "";
      loadScene(*e, std::string(R"({"objects": [{"name": "S", "components": [{"type": ")") + type + "\"" + extra + "}]}]}");
      step(*e);
      EXPECT_EQ(storeOf(*e).getInt("Sound"), c.soundAfter);
      EXPECT_EQ(storeOf(*e).getInt("Music"), c.musicAfter);
    }
  }
}

TEST(Splash, SplashLoadingLoadsItsSceneInTheBackground) {
  auto e = makeEngine();
  loadScene(*e, R"({"objects": [{"components": [{"type": "SplashLoading", "levelName": "FixtureB"}]}]})");
  // The file is read on another thread: frames go on (in real time) until it is ready.
  for (int i = 0; i < 2000 && e->scene().name() != "FixtureB"; ++i) {
    step(*e);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(e->scene().name(), "FixtureB");
}

TEST(Splash, SplashLoadingOfAnUnknownSceneLogsAndStays) {
  auto e = makeEngine();
  loadScene(*e, R"({"objects": [{"components": [{"type": "SplashLoading", "levelName": "Nowhere"}]}]})");
  step(*e, 30);
  EXPECT_EQ(e->scene().name(), "Test");
  EXPECT_TRUE(e->log().contains("no scene named 'Nowhere'"));
}

TEST(Splash, TheSplashMovesOnToTheMainMenuAfterFiveSeconds) {
  auto e = makeEngine({.fixturesFirst = true});
  loadScene(*e, R"({"objects": [{"components": [{"type": "SplashScript"}]}]})");
  step(*e, 295);
  EXPECT_EQ(e->scene().name(), "Test");
  step(*e, 10);
  EXPECT_EQ(e->scene().name(), "MainMenu");
}

}  // namespace
}  // namespace bp::test

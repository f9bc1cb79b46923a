/*
 * Steps a countdown and a stopwatch by fixed frame times and compares the exact text they show.
 * The countdown sits on the level manager's object, so its running out is observed through the
 * manager's lost state and the failure panel. Frames of 0.25 s are exact in binary, so the sums
 * gather no rounding error.
 */
#include <gtest/gtest.h>

#include "game/level/time_down.h"
#include "game/level/timer.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

// A stand-alone countdown on the manager's object, showing on the clock label.
void loadWithTimeDown(Engine& e, float minutes, float seconds) {
  auto doc = levelScene({{"_text", nullptr}});
  doc["objects"][0]["components"].push_back(
      {{"type", "TimeDown"}, {"_text", "UI/Clock/Time"}, {"minutes", minutes}, {"seconds", seconds}});
  loadScene(e, doc.dump());
}

TEST(TimeDownTest, UnpaddedTextsAndOneTimeOut) {
  auto e = makeEngine();
  LevelView view{*e};
  loadWithTimeDown(*e, 0, 59);
  std::vector<std::string> seen;
  // 59 s takes about 236 frames of 0.25 s; the cap of 400 ends the loop if the loss never comes.
  while (!view.manager().lost() && seen.size() < 400) {
    step(*e, 1, 0.25);
    seen.push_back(view.text("UI/Clock/Time"));
  }
  EXPECT_EQ(seen.front(), "0:58");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "0:9"), seen.end());
  EXPECT_EQ(seen.back(), "0:0");
  EXPECT_TRUE(view.shown("UI/Failed"));
  // Reported once: hiding the panel again, it stays hidden.
  e->scene().findByPath("UI/Failed")->setActive(false);
  step(*e, 20, 0.25);
  EXPECT_FALSE(view.shown("UI/Failed"));
  EXPECT_EQ(e->log().count("level lost: time is up"), 1);
  EXPECT_EQ(view.text("UI/Clock/Time"), "0:00");
}

TEST(TimeDownTest, AMinuteBorrowedSkipsTheDisplayForOneFrame) {
  auto e = makeEngine();
  LevelView view{*e};
  loadWithTimeDown(*e, 1, 0);
  step(*e, 1, 0.25);
  EXPECT_EQ(view.text("UI/Clock/Time"), "");
  step(*e, 1, 0.25);
  // Half a second after 1:00 an exact borrow would leave 59.5 and read 0:59, so the borrowed
  // minute restarts lower.
  EXPECT_EQ(view.text("UI/Clock/Time"), "0:58");
}

TEST(TimeDownTest, AWonLevelIsNotLostWhenTheClockRunsOut) {
  auto e = makeEngine();
  LevelView view{*e};
  loadWithTimeDown(*e, 0, 2);
  view.manager().tFront = view.manager().tBack = true;
  // 1.5 s pass, so the win lands before the 2 s run out; the next 3 s carry the clock past zero.
  step(*e, 30, 0.05);
  ASSERT_TRUE(view.manager().FinisheD);
  step(*e, 60, 0.05);
  EXPECT_FALSE(view.shown("UI/Failed"));
  EXPECT_FALSE(view.manager().lost());
}

TEST(TimerTest, StopwatchFormatAndPause) {
  auto e = makeEngine();
  loadScene(*e, R"({"objects": [{"name": "Watch", "components": [{"type": "Text"}, {"type": "Timer", "timerLabel": "Watch"}]}]})");
  auto text = [&] { return e->scene().find("Watch")->getComponent<Text>()->text; };
  // 262 frames of 0.25 s make 65.5 s, shown as 01 : 05 : 50.
  step(*e, 1 + 262, 0.25);  // the first frame starts it
  EXPECT_EQ(text(), "01 : 05 : 50");
  e->time().setTimeScale(0);
  step(*e, 10, 0.25);
  EXPECT_EQ(text(), "01 : 05 : 50");
  e->time().setTimeScale(1);
  // Brings the running total to 3725 s; minutes pass 60 without rolling into hours.
  step(*e, (3725 * 4) - 262, 0.25);
  EXPECT_EQ(text(), "62 : 05 : 00");
}

}  // namespace
}  // namespace bp::test

/*
 * Checks the sequences and delayed calls that components hand to the engine's scheduler, and the
 * clocks they run by. A sequence is a coroutine that startTask() runs at once up to its first
 * wait; from then on it advances inside frames, which the tests produce with step(), 1/60 s long
 * unless told otherwise. Frame numbers and tick totals can therefore be worked out by hand and
 * compared exactly. Sequences and calls belong to a component and end when it is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe_components.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Records the frame on which each of its sequences and delayed calls resumed.
class Sequencer : public Component {
  BP_COMPONENT(Sequencer)
 public:
  static void describe(TypeBuilder&) {}
  // Entries read "what@frame". The count is 1 once SetUp has run its frame, so the first step of a
  // test records 2.
  std::vector<std::string> events;
  TaskHandle handle;
  int ticks = 0;

  void mark(const std::string& what) {
    events.push_back(what + "@" + std::to_string(time().frameCount()));
  }
  Task gameWait(float s) {
    mark("begin");
    co_await WaitForSeconds{s};
    mark("game");
  }
  Task realWait(float s) {
    co_await WaitForSecondsRealtime{s};
    mark("real");
  }
  Task forever() {
    while (true) {
      co_await WaitForNextFrame{};
      ++ticks;
    }
  }
  Task endOfFrame() {
    co_await WaitForEndOfFrame{};
    mark("eof");
  }
  Task child() {
    co_await WaitForNextFrame{};
    mark("child");
  }
  Task parent() {
    co_await child();
    mark("parent");
  }
  void ping() { mark("ping"); }
  void tick() { ++ticks; }
};

class Tasks : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    engine->types().add<Sequencer>();
    loadScene(*engine, R"({"objects": [{"name": "S", "components": [{"type": "Sequencer"}]}]})");
    seq = engine->scene().find("S")->getComponent<Sequencer>();
    step(*engine);  // frame 0: start
  }
  std::unique_ptr<Engine> engine;
  Sequencer* seq = nullptr;
};

TEST_F(Tasks, OneSecondGameTimeWaitResumesSixtyFramesLaterAtSixtyFps) {
  seq->startTask(seq->gameWait(1.0f));  // between frames 0 and 1: game time is 1/60
  step(*engine, 59);
  EXPECT_EQ(seq->events, (std::vector<std::string>{"begin@1"}));
  // The 60th step completes the second: the count was 1 at the start, and 1 + 60 = 61.
  step(*engine);
  EXPECT_EQ(seq->events, (std::vector<std::string>{"begin@1", "game@61"}));
}

TEST_F(Tasks, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
  engine->time().setTimeScale(0);
  seq->startTask(seq->gameWait(0.5f));
  seq->startTask(seq->realWait(0.5f));
  // 120 frames are 2 s of real time, well past both waits, so it is the frozen game clock that
  // holds back "game". The two events are "begin" and "real".
  step(*engine, 120);
  ASSERT_EQ(seq->events.size(), 2u);
  EXPECT_EQ(seq->events[1].rfind("real@", 0), 0u);
  engine->time().setTimeScale(1);
  step(*engine, 31);
  EXPECT_EQ(seq->events.back().rfind("game@", 0), 0u);
}

TEST_F(Tasks, StopByHandleAndEndOfFrameAndNesting) {
  seq->handle = seq->startTask(seq->forever());
  step(*engine, 3);
  EXPECT_EQ(seq->ticks, 3);
  EXPECT_TRUE(seq->isRunning(seq->handle));
  seq->stopTask(seq->handle);
  step(*engine, 3);
  EXPECT_EQ(seq->ticks, 3);

  // The count stands at 7 here: 1 after SetUp plus 3 and 3 frames. The next step is frame 8, hence
  // the "@8" entries, with eof last although its sequence was started first. The step after that
  // shows that nothing resumes twice.
  seq->startTask(seq->endOfFrame());
  seq->startTask(seq->parent());
  step(*engine);
  step(*engine);
  // End-of-frame resumes in the same frame; the parent resumes right after its child ends.
  EXPECT_EQ(seq->events, (std::vector<std::string>{"child@8", "parent@8", "eof@8"}));
}

TEST_F(Tasks, HidingTheObjectStopsItsSequencesButNotItsDelayedCalls) {
  seq->startTask(seq->forever());
  // 0.1 s is 6 frames, so the call falls due about 4 frames after the object is hidden.
  seq->invoke(&Sequencer::ping, 0.1f);
  step(*engine, 2);
  seq->gameObject().setActive(false);
  step(*engine, 10);
  EXPECT_EQ(seq->ticks, 2);
  EXPECT_EQ(engine->scheduler().taskCount(), 0u);
  ASSERT_EQ(seq->events.size(), 1u);
  EXPECT_EQ(seq->events[0].rfind("ping@", 0), 0u);
  // A sequence cannot be started on a hidden object.
  EXPECT_FALSE(seq->startTask(seq->forever()));
}

TEST_F(Tasks, DelayedRepeatingAndCancelledCalls) {
  seq->invoke(&Sequencer::ping, 0.5f);
  seq->invokeRepeating(&Sequencer::tick, 0.0f, 0.1f);
  EXPECT_TRUE(seq->isInvoking(&Sequencer::ping));
  step(*engine, 30);  // 0.5 s
  EXPECT_EQ(seq->events, (std::vector<std::string>{"ping@31"}));
  EXPECT_FALSE(seq->isInvoking(&Sequencer::ping));
  // 0.0, 0.1, ... 0.5: six repeats by frame 30 (the first on the next frame).
  EXPECT_EQ(seq->ticks, 6);
  seq->cancelInvoke(&Sequencer::tick);
  step(*engine, 30);
  EXPECT_EQ(seq->ticks, 6);

  seq->invoke(&Sequencer::tick, 0.2f);
  // Without an argument this drops the component's pending calls whatever their function, here the
  // tick due in 0.2 s. The ping is queued afterwards and so survives.
  seq->cancelInvoke();
  seq->invoke(&Sequencer::ping, 0.2f);
  engine->time().setTimeScale(0);
  step(*engine, 60);
  EXPECT_EQ(seq->events.size(), 1u);  // game time stands still
  engine->time().setTimeScale(1);
  step(*engine, 13);
  EXPECT_EQ(seq->events.size(), 2u);
  EXPECT_EQ(seq->ticks, 6);
}

TEST_F(Tasks, DestroyingTheOwnerEndsItsSequencesAndCalls) {
  seq->startTask(seq->forever());
  seq->invokeRepeating(&Sequencer::tick, 1.0f, 1.0f);
  // The repeat is first due after 60 frames, so the 120 below would reach it if it outlived its
  // owner. seq dangles once the step has run.
  engine->destroy(seq->gameObject());
  step(*engine, 120);
  EXPECT_EQ(engine->scheduler().taskCount(), 0u);
  EXPECT_EQ(engine->scene().objects().size(), 0u);
}

// A delayed call that throws.
class Fumbler : public Component {
  BP_COMPONENT(Fumbler)
 public:
  static void describe(TypeBuilder&) {}
  void fumble() { throw std::runtime_error("dropped it"); }
};

TEST_F(Tasks, AThrowingDelayedCallIsLoggedAndTheSchedulerGoesOn) {
  auto& f = seq->gameObject().addComponent<Fumbler>();
  // Queued before ping with the same delay of 0, so "ping@2" shows that the exception ended this
  // one call and not the other calls of the frame.
  f.invoke(&Fumbler::fumble, 0.0f);
  seq->invoke(&Sequencer::ping, 0.0f);
  EXPECT_NO_THROW(step(*engine));
  EXPECT_TRUE(engine->log().contains("error in Fumbler.invoke on 'S': dropped it"));
  EXPECT_EQ(seq->events, (std::vector<std::string>{"ping@2"}));
  // Finished sequences are still cleared away afterwards.
  seq->startTask(seq->child());
  step(*engine, 2);
  EXPECT_EQ(engine->scheduler().taskCount(), 0u);
}

// Counts its sequence steps and delayed calls in a counter that outlives it.
class Ticker : public Component {
  BP_COMPONENT(Ticker)
 public:
  static void describe(TypeBuilder&) {}
  // Static, so it can be read after the component is gone; for the same reason a test must set it
  // to 0 first.
  static inline int ticks = 0;
  Task loop() {
    while (true) {
      co_await WaitForNextFrame{};
      ++ticks;
    }
  }
  void tick() { ++ticks; }
};

TEST(TaskOwners, ADestroyedComponentRunsNoMoreSequencesOrCallsInThatFrame) {
  auto engine = makeEngine();
  SceneObject& o = engine->scene().createObject("T");
  auto& t = o.addComponent<Ticker>();
  Ticker::ticks = 0;
  t.startTask(t.loop());
  // The interval fits about 16 times into a frame of 1/60 s, yet the call does not catch up: the
  // total of 2 is one sequence step plus one call.
  t.invokeRepeating(&Ticker::tick, 0.0f, 0.001f);
  step(*engine);
  EXPECT_EQ(Ticker::ticks, 2);
  engine->destroy(t);
  step(*engine);
  EXPECT_EQ(Ticker::ticks, 2);
  EXPECT_EQ(o.getComponent<Ticker>(), nullptr);
  EXPECT_EQ(engine->scheduler().taskCount(), 0u);
}

TEST(Time, FrameTimeIsCappedAndTimeScaleRefusesBadValues) {
  auto engine = makeEngine();
  engine->frame(5.0);
  // The frame lasts 5 s, but game time advances by no more than 1/3 s of it; the unscaled delta
  // keeps the full length.
  EXPECT_FLOAT_EQ(engine->time().deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine->time().unscaledDeltaTime(), 5.0f);
  engine->time().setTimeScale(-1);
  engine->time().setTimeScale(std::nanf(""));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  engine->time().setTimeScale(0.5f);
  engine->frame(0.1);
  EXPECT_FLOAT_EQ(engine->time().deltaTime(), 0.05f);
}

// Counts its fixed updates and frames.
class Stepper : public Component {
  BP_COMPONENT(Stepper)
 public:
  static void describe(TypeBuilder&) {}
  int fixed = 0, frames = 0;
  void fixedUpdate() override { ++fixed; }
  void update() override { ++frames; }
};

TEST(Time, FixedStepsFollowScaledTimeAndStopWhilePaused) {
  auto engine = makeEngine();
  engine->types().add<Stepper>();
  loadScene(*engine, R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]},
      {"name": "Overlay", "runsWhilePaused": true, "components": [{"type": "Stepper"}]}]})");
  auto* s = engine->scene().find("S")->getComponent<Stepper>();
  auto* overlay = engine->scene().find("Overlay")->getComponent<Stepper>();
  step(*engine, 1, 0.02);  // start
  // Frames of 0.02 s bring one fixed step each, the starting frame included: 1 + 50 = 51.
  step(*engine, 50, 0.02);
  EXPECT_EQ(s->fixed, 51);
  engine->time().setTimeScale(0);
  step(*engine, 10, 0.02);
  EXPECT_EQ(s->fixed, 51);
  EXPECT_EQ(s->frames, 61);  // updates go on at time scale 0
  engine->time().setTimeScale(1);

  const float clock = engine->time().time();
  // A pause goes further than time scale 0: it stops update() as well, except on objects marked
  // runsWhilePaused. S therefore stays at 61 frames while Overlay goes from 61 to 71.
  engine->pushPause();
  step(*engine, 10, 0.02);
  EXPECT_EQ(s->frames, 61);        // the scene behind the pause stands still...
  EXPECT_EQ(overlay->frames, 71);  // ...while the overlay runs
  EXPECT_EQ(engine->time().time(), clock);
  engine->popPause();
  step(*engine, 1, 0.02);
  EXPECT_EQ(s->frames, 62);
}

}  // namespace
}  // namespace bp::test

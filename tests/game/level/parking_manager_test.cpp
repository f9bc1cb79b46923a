/*
 * Tests the level manager's decisions without physics: flags and report methods stand in for bay
 * volumes and obstacles. With both bodies in the bay a one-second hold starts, and its end pays
 * coins, shows stars and times, and records and unlocks progress. Hits, a parked car or the time
 * limit end the level with a loss instead. Store keys and mode flags are set before the win reads
 * them; most results are then read from the store and the UI labels.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "tests/game/level/level_fixture.h"

namespace bp::test {
namespace {

constexpr double kDt = 0.05;  // 20 frames a second

class ParkingManagerTest : public ::testing::Test {
 protected:
  void load(const nlohmann::json& manager = nlohmann::json::object()) {
    loadScene(*e, levelScene(manager).dump());
    // One frame is run so that the manager has started before a test sets its flags or reads its
    // labels.
    step(*e, 1, kDt);
  }
  // Writes the two flags the manager reads for its hold, as if the front and rear of the vehicle
  // had reached the bay together.
  void park(bool in) {
    view.manager().tFront = in;
    view.manager().tBack = in;
  }
  void TearDown() override {
    // The mode flags are static and outlive the engine, so a set flag would change the awards of
    // the next test.
    LevelSelection::levelParking = false;
    LevelCity::levelCity = false;
  }
  std::unique_ptr<Engine> e = makeEngine();
  // The view and the store reference both depend on the engine, which therefore has to be declared
  // first.
  LevelView view{*e};
  Store& store = *e->service<Store>();
};

TEST_F(ParkingManagerTest, WinsOneSecondAfterTheVehicleCameToStandAndOnlyOnce) {
  store.setInt("Coins", 10);
  load();
  park(true);
  // 19 frames are 0.95 s and two more make 1.05 s, so the pair brackets the one-second hold while
  // leaving room for rounding. The same frame counts are used for this purpose further down.
  step(*e, 19, kDt);
  EXPECT_FALSE(view.manager().FinisheD);
  EXPECT_TRUE(view.shown("UI/Hold"));
  EXPECT_EQ(view.text("UI/Hold/Count"), "0");
  step(*e, 2, kDt);
  EXPECT_TRUE(view.manager().FinisheD);
  EXPECT_EQ(store.getInt("Coins"), 13);
  EXPECT_TRUE(view.shown("UI/Finish"));
  EXPECT_FALSE(view.shown("UI/Hold"));
  EXPECT_FALSE(view.shown("UI/Hold/Count"));
  EXPECT_FALSE(view.shown("UI/Controls"));
  // Later frames in the bay change nothing.
  step(*e, 60, kDt);
  EXPECT_EQ(store.getInt("Coins"), 13);
}

// A win at the top of the int range keeps every counter there instead of wrapping negative.
TEST_F(ParkingManagerTest, AWinAtTheTopOfTheRangeSaturatesEveryCounter) {
  constexpr int kTop = 2147483647;
  store.setInt("Coins", kTop);
  // A mode win pays 100, which would pass the limit by 50; the sum has to stop at the limit.
  store.setInt("cash", kTop - 50);
  store.setInt("Currentlevel", kTop);
  // With the id one below the unlocked count this is the newest level, so the win does try to
  // raise "CarLevelNum" beyond the top.
  store.setInt("CarLevelID", kTop - 1);
  store.setInt("CarLevelNum", kTop);
  LevelSelection::levelParking = true;
  load();
  park(true);
  step(*e, 21, kDt);
  ASSERT_TRUE(view.manager().FinisheD);
  EXPECT_EQ(store.getInt("Coins"), kTop);
  EXPECT_EQ(store.getInt("cash"), kTop);
  EXPECT_EQ(store.getInt("Currentlevel"), kTop);
  EXPECT_EQ(store.getInt("CarLevelNum"), kTop);
}

// The manager alone decides the outcome from what the bay, obstacles and countdown report.
TEST_F(ParkingManagerTest, ReportedHitsAndTouchesDecideTheLossOnce) {
  struct Case {
    const char* what;
    int hits;           // countHit calls
    bool parkedCar;     // then one parkedCarTouched
    bool lost;
    bool frozen;        // the vehicle made kinematic (only the fourth obstacle hit does)
    const char* count;  // the hit label
  } cases[] = {
      {"three hits", 3, false, false, false, "3"},
      {"four hits", 4, false, true, true, "4"},
      {"six hits count no more after the loss", 6, false, true, true, "4"},
      {"a parked car at once", 0, true, true, false, "1"},
      {"two hits, then a parked car", 2, true, true, false, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own engine, because a loss removes the manager and may freeze the body
    // for good.
    auto fresh = makeEngine();
    LevelView v{*fresh};
    loadScene(*fresh, levelScene().dump());
    // The fixture's car has no body, so one is added before the first frame to make the freezing
    // visible.
    Rigidbody& body = fresh->scene().find("Car")->addComponent<Rigidbody>();
    step(*fresh, 1, kDt);
    ParkingLevel& m = v.manager();
    // The manager is still called after the losing hit: calls five and six leave the label at 4.
    // Its removal is therefore checked after the next frame, not here.
    for (int i = 0; i < c.hits; ++i) m.countHit();
    if (c.parkedCar) m.parkedCarTouched();
    EXPECT_EQ(v.text("UI/Hits"), c.count);
    EXPECT_EQ(v.shown("UI/Failed"), c.lost);
    // Freezing the vehicle and hiding the controls go together. A parked car loses the level with
    // neither of them.
    EXPECT_EQ(v.shown("UI/Controls"), !c.frozen);
    EXPECT_EQ(body.isKinematic(), c.frozen);
    step(*fresh, 1, kDt);
    EXPECT_EQ(fresh->scene().find("Manager")->getComponent<ParkingManager>() == nullptr, c.lost);
  }
}

// A won level stays won: a hit afterwards is not counted and shows no fail panel.
TEST_F(ParkingManagerTest, AfterTheWinNothingIsCountedOrLost) {
  load();
  view.manager().frontInBay(true);
  view.manager().backInBay(true);
  step(*e, 21, kDt);
  ASSERT_TRUE(view.manager().FinisheD);
  // Four hits would lose a running level. A false result tells the obstacle that its hit was not
  // counted.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(view.manager().countHit());
  EXPECT_FALSE(view.manager().parkedCarTouched());
  view.manager().TimeFailed();
  EXPECT_EQ(view.manager().CollisionCount, 0);
  EXPECT_FALSE(view.shown("UI/Failed"));
  EXPECT_TRUE(view.shown("UI/Finish"));
}

TEST_F(ParkingManagerTest, CornerReportsSetTheirOwnFlagOnly) {
  load();
  ParkingLevel& m = view.manager();
  bool* flags[] = {&m.t0, &m.t1, &m.t2, &m.t3};
  for (int n = 1; n <= 4; ++n) {
    m.cornerHeld(n, true);
    // Corner numbers start at 1 and flags at 0, so corner 2 sets t1. Each flag is cleared again
    // before the next corner, which would otherwise find two of them set.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(*flags[k], k == n - 1) << n;
    m.cornerHeld(n, false);
  }
  // Numbers outside 1 to 4 are ignored and must not touch a neighbouring flag.
  for (int bad : {0, 5, -1}) m.cornerHeld(bad, true);
  for (bool* f : flags) EXPECT_FALSE(*f);
}

TEST_F(ParkingManagerTest, LeavingAfterHalfASecondCancelsAndReenteringHoldsAfresh) {
  load();
  park(true);
  // Ten frames are half of the hold. Leaving then cancels the pending check, hides the panel and
  // puts the label back to "1".
  step(*e, 10, kDt);
  park(false);
  step(*e, 1, kDt);
  EXPECT_FALSE(view.manager().checkPending());
  EXPECT_FALSE(view.shown("UI/Hold"));
  EXPECT_EQ(view.text("UI/Hold/Count"), "1");
  step(*e, 40, kDt);
  EXPECT_FALSE(view.manager().FinisheD);

  park(true);
  // If the first half second were kept, the win would come after about ten frames; after 19 it
  // must still be open.
  step(*e, 19, kDt);
  EXPECT_FALSE(view.manager().FinisheD);
  step(*e, 2, kDt);
  EXPECT_TRUE(view.manager().FinisheD);
}

TEST_F(ParkingManagerTest, OneBodyInPlaceIsNoHold) {
  load();
  view.manager().tFront = true;
  // Two seconds, twice the hold time, pass with just the front in place, and no check may even be
  // pending.
  step(*e, 40, kDt);
  EXPECT_FALSE(view.manager().checkPending());
  EXPECT_FALSE(view.manager().FinisheD);
}

// The award is three coins less one per hit. Three hits bring no coin, no star and the loss sound,
// yet the level still counts as finished.
TEST_F(ParkingManagerTest, AwardStarAndSoundFollowTheCollisionCount) {
  struct Case {
    int hits, coins;
    const char* star;  // nullptr: none
    const char* clip;
  };
  for (const Case& c : {Case{0, 3, "Star3", "sounds/win_jingle.wav"}, Case{1, 2, "Star2", "sounds/win_jingle.wav"},
                        Case{2, 1, "Star1", "sounds/win_jingle.wav"}, Case{3, 0, nullptr, "sounds/loss.wav"}}) {
    SCOPED_TRACE(c.hits);
    // The previous round has recorded times and unlocked levels, so the store is emptied and
    // filled again.
    store.deleteAll();
    store.setInt("Coins", 100);
    store.setInt("CarLevelNum", 1);
    LevelSelection::levelParking = true;
    load();
    // Loading creates a new manager, so the count has to be set after load() and before the hold
    // ends.
    view.manager().CollisionCount = c.hits;
    park(true);
    step(*e, 21, kDt);
    EXPECT_EQ(store.getInt("Coins"), 100 + c.coins);
    EXPECT_EQ(view.text("UI/Finish/Score"), "Awarded Coins : " + std::to_string(c.coins));
    for (const char* star : {"Star1", "Star2", "Star3"})
      EXPECT_EQ(view.shown(std::string("UI/Finish/") + star), c.star && std::string(c.star) == star) << star;
    AudioSource* as = view.manager().As.get();
    ASSERT_NE(as, nullptr);
    EXPECT_EQ(as->clip.name, c.clip);
    EXPECT_TRUE(as->isPlaying());
    // Three hits still records, unlocks and advances.
    EXPECT_EQ(store.getInt("CarLevelNum"), 2);
    // No level id is stored, so the record goes to level 0, with the component's default of 59
    // seconds.
    EXPECT_FLOAT_EQ(store.getFloat("CarSeconds0"), 59);
    EXPECT_EQ(store.getInt("Currentlevel"), 1);
  }
}

TEST_F(ParkingManagerTest, FirstWinRecordsTheBestTimeAndShowsBothTimes) {
  store.setInt("CarLevelID", 2);
  // The stored level id is part of the key, so level 2 writes "CarMinutes2" and "CarSeconds2". The
  // store keeps the fraction of 20.4 while the label shows "20". With no earlier record, best and
  // current time agree.
  load({{"minutes", 1}, {"seconds", 20.4}});
  park(true);
  step(*e, 21, kDt);
  EXPECT_FLOAT_EQ(store.getFloat("CarMinutes2"), 1);
  EXPECT_FLOAT_EQ(store.getFloat("CarSeconds2"), 20.4f);
  EXPECT_EQ(view.text("UI/Finish/Best"), "Best Time : 01:20");
  EXPECT_EQ(view.text("UI/Finish/Current"), "CurrentTime : 01:20");
}

TEST_F(ParkingManagerTest, ABusLevelUsesTheBusKeys) {
  store.setInt("BusLevelID", 12);
  // Level 12 with 13 unlocked is the newest one, so the win raises the count to 14, all under the
  // bus prefix.
  store.setInt("BusLevelNum", 13);
  load({{"vType", "Bus"}, {"minutes", 2}, {"seconds", 5}});
  park(true);
  step(*e, 21, kDt);
  EXPECT_FLOAT_EQ(store.getFloat("BusMinutes12"), 2);
  EXPECT_FLOAT_EQ(store.getFloat("BusSeconds12"), 5);
  EXPECT_EQ(store.getInt("BusLevelNum"), 14);
  EXPECT_FALSE(store.hasKey("CarMinutes12"));
}

TEST_F(ParkingManagerTest, WinningTheLastUnlockedLevelUnlocksOneMore) {
  struct Case {
    int id, unlocked, expected;
  };
  // A level is unlocked when id + 1 equals the stored count: 4 + 1 = 5 gives 6. Level 0 of 3 is a
  // replay, and id 2 with a count of 2 does not match either, so both counts stay.
  for (const Case& c : {Case{0, 1, 2}, Case{4, 5, 6}, Case{0, 3, 3}, Case{2, 2, 2}}) {
    SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.unlocked));
    store.deleteAll();
    store.setInt("TruckLevelID", c.id);
    store.setInt("TruckLevelNum", c.unlocked);
    load({{"vType", "Truck"}});
    park(true);
    step(*e, 21, kDt);
    EXPECT_EQ(store.getInt("TruckLevelNum"), c.expected);
  }
}

TEST_F(ParkingManagerTest, ModeProgressFollowsTheModeFlags) {
  struct Case {
    const char* type;
    bool parking, city;
    int level, current, levelCity, currentCity, cash;
  };
  // ParkingManager advances each mode whose flag is set and pays 100 for each, hence 200 for both.
  // ParkingCity ignores the flags: it advances "Level" and "Currentlevel" once and pays 100.
  const Case cases[] = {
      {"ParkingManager", false, false, 1, 0, 1, 0, 0},
      {"ParkingManager", true, false, 2, 1, 1, 0, 100},
      {"ParkingManager", false, true, 1, 0, 2, 1, 100},
      {"ParkingManager", true, true, 2, 1, 2, 1, 200},
      {"ParkingCity", false, false, 2, 1, 1, 0, 100},
      {"ParkingCity", true, true, 2, 1, 1, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " parking " + std::to_string(c.parking) + " city " + std::to_string(c.city));
    store.deleteAll();
    // With the current index absent and read as 0, a count of 1 marks the newest level, so a win
    // in that mode also unlocks the next.
    store.setInt("Level", 1);
    store.setInt("Levelcity", 1);
    LevelSelection::levelParking = c.parking;
    LevelCity::levelCity = c.city;
    load({{"type", c.type}});
    park(true);
    step(*e, 21, kDt);
    ASSERT_TRUE(view.manager().FinisheD);
    EXPECT_EQ(store.getInt("Level"), c.level);
    EXPECT_EQ(store.getInt("Currentlevel"), c.current);
    EXPECT_EQ(store.getInt("Levelcity"), c.levelCity);
    EXPECT_EQ(store.getInt("Currentlevelcity"), c.currentCity);
    EXPECT_EQ(store.getInt("cash"), c.cash);
    EXPECT_TRUE(view.shown("UI/Finish"));
  }
}

TEST_F(ParkingManagerTest, ModeLevelsStopUnlockingAtThirtyAndReplaysDoNotUnlock) {
  struct Case {
    int level, current, expectedLevel;
  };
  // 29 rises to 30, but 30 stays although its newest level was won. Index 2 of 5 is a replay and
  // unlocks nothing. The current index moves on by one in all three cases.
  for (const Case& c : {Case{30, 29, 30}, Case{29, 28, 30}, Case{5, 2, 5}}) {
    SCOPED_TRACE(c.level);
    store.deleteAll();
    store.setInt("Level", c.level);
    store.setInt("Currentlevel", c.current);
    LevelSelection::levelParking = true;
    load();
    park(true);
    step(*e, 21, kDt);
    EXPECT_EQ(store.getInt("Level"), c.expectedLevel);
    EXPECT_EQ(store.getInt("Currentlevel"), c.current + 1);
  }
}

// Texts of the time limit, one per frame.
std::vector<std::string> runClock(Engine& e, LevelView& view, int frames, double dt) {
  std::vector<std::string> seen;
  // The text is stored after the step, so the frame that loses is included and the number of texts
  // times dt is the time until the loss. The frame limit ends the loop if no loss comes.
  for (int i = 0; i < frames && !view.manager().lost(); ++i) {
    step(e, 1, dt);
    seen.push_back(view.text("UI/Clock/Time"));
  }
  return seen;
}

TEST_F(ParkingManagerTest, TimeLimitCountsDownPaddedAndFailsOnce) {
  load({{"timeLimit", true}});
  EXPECT_TRUE(view.shown("UI/Clock"));
  // The frame run by load() has taken 0.05 s from 59, and the clock drops the fraction of 58.95.
  EXPECT_EQ(view.text("UI/Clock/Time"), "00:58");
  const auto seen = runClock(*e, view, 400, 0.25);
  // About 236 frames of 0.25 s make up the 59 s; the limit of 400 frames leaves ample room.
  EXPECT_NEAR(static_cast<double>(seen.size()) * 0.25, 59, 0.5);
  EXPECT_EQ(seen.back(), "00:00");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "00:09"), seen.end());
  for (const auto& s : seen) EXPECT_EQ(s.find('-'), std::string::npos) << s;
  EXPECT_TRUE(view.shown("UI/Failed"));
  EXPECT_FALSE(view.shown("UI/Controls"));
  EXPECT_FALSE(view.shown("UI/Hold"));
  EXPECT_FALSE(view.manager().enabled());
  EXPECT_EQ(view.manager().As->clip.name, "sounds/loss.wav");
  // The manager is disabled after the loss, so further frames must not move the clock below zero.
  step(*e, 20, 0.25);
  EXPECT_EQ(view.text("UI/Clock/Time"), "00:00");
}

TEST_F(ParkingManagerTest, TheMinuteStepShowsOneMinuteThenFiftyEight) {
  load({{"timeLimit", true}, {"minutes", 1}});
  auto seen = runClock(*e, view, 300, 0.25);
  // Collapses runs of equal texts, as several frames show the same second. The entry after "01:00"
  // is then the next different text.
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  const auto at = std::find(seen.begin(), seen.end(), "01:00");
  ASSERT_NE(at, seen.end());
  // Makes sure there is a following entry before it is read below.
  ASSERT_NE(at + 1, seen.end());
  // "00:59" is never seen because the seconds drop just below 59 within the same frame and lose
  // their fraction, as at the start of the level.
  EXPECT_EQ(*(at + 1), "00:58");
}

TEST_F(ParkingManagerTest, WithoutATimeLimitTheClockIsHiddenAndTheEditorTimeIsRecorded) {
  load({{"minutes", 3}, {"seconds", 7}});
  EXPECT_FALSE(view.shown("UI/Clock"));
  // 50 seconds pass, yet exactly 3:07 is recorded, which shows that the manager's time does not
  // run without a limit.
  step(*e, 200, 0.25);
  EXPECT_FALSE(view.manager().lost());
  park(true);
  step(*e, 21, kDt);
  EXPECT_FLOAT_EQ(store.getFloat("CarMinutes0"), 3);
  EXPECT_FLOAT_EQ(store.getFloat("CarSeconds0"), 7);
}

TEST_F(ParkingManagerTest, RunningOutOfTimeDuringTheHoldCannotWin) {
  store.setInt("Coins", 5);
  // The limit of 0.5 s ends before the one-second hold can. The 40 frames last 2 s, long enough
  // for a win if the loss did not cancel the hold.
  load({{"timeLimit", true}, {"seconds", 0.5}});
  park(true);
  step(*e, 40, kDt);
  EXPECT_TRUE(view.manager().lost());
  EXPECT_FALSE(view.manager().FinisheD);
  EXPECT_FALSE(view.shown("UI/Finish"));
  EXPECT_EQ(store.getInt("Coins"), 5);
}

}  // namespace
}  // namespace bp::test

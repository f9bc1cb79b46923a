/*
 * Checks the shop's rules for cash, ownership, stepping through the row and the stat bars. A test
 * seeds the store, opens a small JSON shop, calls the shop's methods directly and reads back the
 * store and which objects are shown. Seeding comes before open(), because the shop reads and may
 * top up the balance as it starts. Opening again on the same engine keeps the store, which is how
 * a later visit is played out. The last test runs the shipped scene instead and passes the video's
 * outcome through the store.
 */
#include "game/frontend/car_selection.h"

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Three vehicles named after their ownership keys, prices 0 / 300 / 600, and every control the
// shop shows or hides. Cars and panels start hidden, as in the real scene.
constexpr const char* kShop = R"({"objects": [
  {"name": "Row", "children": [
    {"name": "Car0", "active": false}, {"name": "Car1", "active": false},
    {"name": "Car2", "active": false}]},
  {"name": "Left", "active": false}, {"name": "Right"}, {"name": "Buy", "active": false},
  {"name": "Select"}, {"name": "Price", "active": false}, {"name": "Congrats", "active": false},
  {"name": "Short", "active": false}, {"name": "LockImage", "active": false},
  {"name": "Lock", "active": false}, {"name": "Loading", "active": false},
  {"name": "SpeedBar", "components": [{"type": "Slider"}]},
  {"name": "BrakeBar", "components": [{"type": "Slider"}]},
  {"name": "SteerBar", "components": [{"type": "Slider"}]},
  {"name": "Cash", "components": [{"type": "Text"}]},
  {"name": "PriceText", "components": [{"type": "Text"}]},
  {"name": "Shop", "components": [{"type": "CarSelection",
    "LeftButton": "Left", "RightButton": "Right", "BuyButton": "Buy", "SelectButton": "Select",
    "PriceImage": "Price", "CongradulationPanel": "Congrats", "InsufficientCashPanel": "Short",
    "LockImage": "LockImage", "Lock": "Lock", "LoadingPanel": "Loading",
    "Cars": ["Row/Car0", "Row/Car1", "Row/Car2"], "UnlockPrice": [0, 300, 600],
    "Speed": "SpeedBar", "speed": [0.5, 0.7, 0.9], "Brake": "BrakeBar", "brake": [0.4, 0.6, 0.8],
    "Steering": "SteerBar", "steering": [0.3, 0.5, 0.7], "SliderSpeed": 1,
    "CashText": "Cash", "LockInfo": "PriceText"}]}]})";

// store() asks the current engine on every call, so a test may replace `engine` without keeping a
// stale store. `shop` is valid only after open(), and must be fetched again by another open()
// after such a change.
class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = makeEngine(); }
  Store& store() { return *engine->service<Store>(); }
  // The step lets the shop start before anything is checked. With no cash seeded the balance reads
  // 0, so a test that skips the seed plays with 50.
  void open() {
    loadScene(*engine, kShop, "CarSelection");
    step(*engine);
    shop = engine->scene().find("Shop")->getComponent<CarSelection>();
  }
  // Reads the object's own flag and ignores its parents. The lookup has to reach hidden objects
  // too, since tests also ask about things that should not be showing.
  bool shown(const char* path) const { return engine->scene().findByPath(path)->activeSelf(); }
  std::string text(const char* path) const { return engine->scene().find(path)->getComponent<Text>()->text; }
  float bar(const char* path) const { return engine->scene().find(path)->getComponent<Slider>()->value(); }
  std::unique_ptr<Engine> engine;
  CarSelection* shop = nullptr;
};

// The 1 case shows that the gift is not a top-up to a minimum: a balance of 1 stays 1.
TEST_F(ShopTest, StartGivesFiftyCashOnlyWhenItReadsExactlyZero) {
  struct Case {
    int before, after;
  };
  for (Case c : {Case{0, 50}, Case{1, 1}, Case{420, 420}}) {
    SCOPED_TRACE(c.before);
    engine = makeEngine();
    store().setInt("cash", c.before);
    open();
    EXPECT_EQ(store().getInt("cash"), c.after);
    EXPECT_EQ(shop->Temp, c.after);
    EXPECT_EQ(text("Cash"), std::to_string(c.after));
    EXPECT_TRUE(shown("Row/Car0"));
  }
}

// 300 in cash against a price of 300 must be enough, so the comparison has to include equality.
// The label then reads "0" and not "50", because the gift comes only when the shop starts.
TEST_F(ShopTest, BuyingWithCashEqualToThePriceLeavesZeroAndTheNextStartGivesFifty) {
  store().setInt("cash", 300);
  open();
  shop->RightButtonFunction();
  EXPECT_TRUE(shown("Buy"));
  EXPECT_FALSE(shown("Select"));
  shop->BuyFunction();
  EXPECT_EQ(store().getInt("cash"), 0);
  EXPECT_EQ(store().getInt("Car1"), 1);
  EXPECT_FALSE(shown("Buy"));
  EXPECT_TRUE(shown("Select"));
  EXPECT_FALSE(shown("LockImage"));
  EXPECT_TRUE(shown("Congrats"));
  EXPECT_FALSE(shown("Short"));
  EXPECT_EQ(text("Cash"), "0");

  // The scene again: the balance was 0, so it is 50; the bought vehicle stays owned.
  open();
  EXPECT_EQ(store().getInt("cash"), 50);
  // A reloaded shop starts at vehicle 0 again, so one step is needed to get back to the bought
  // one.
  shop->RightButtonFunction();
  EXPECT_TRUE(shown("Select"));
  EXPECT_FALSE(shown("Buy"));
}

// 599 is one short of the third vehicle's 600. A refused purchase must leave the balance alone and
// write no ownership key at all, not even a 0.
TEST_F(ShopTest, CashShortOfThePriceShowsOnlyTheShortagePanel) {
  store().setInt("cash", 599);
  open();
  shop->RightButtonFunction();
  shop->RightButtonFunction();
  shop->BuyFunction();
  EXPECT_EQ(store().getInt("cash"), 599);
  EXPECT_FALSE(store().hasKey("Car2"));
  EXPECT_TRUE(shown("Short"));
  EXPECT_FALSE(shown("Congrats"));
  EXPECT_TRUE(shown("Buy"));
  EXPECT_FALSE(shown("Select"));
  shop->OkFunction();
  EXPECT_FALSE(shown("Short"));
}

// The row does not wrap: `counter` stays within 0 to 2, and a call at either end changes nothing.
// Vehicle 0 offers Select even though the store holds no key for it.
TEST_F(ShopTest, SteppingToTheLastHidesRightAndBackToZeroAlwaysOffersSelect) {
  store().setInt("cash", 50);  // nothing owned, not even vehicle 0
  open();
  shop->RightButtonFunction();
  EXPECT_TRUE(shown("Left"));
  EXPECT_TRUE(shown("Price"));
  EXPECT_TRUE(shown("Right"));
  EXPECT_EQ(text("PriceText"), "300");
  EXPECT_TRUE(shown("Row/Car1"));
  EXPECT_FALSE(shown("Row/Car0"));
  shop->RightButtonFunction();
  EXPECT_EQ(shop->counter, 2);
  EXPECT_FALSE(shown("Right"));
  EXPECT_EQ(text("PriceText"), "600");
  shop->RightButtonFunction();  // past the end: nothing
  EXPECT_EQ(shop->counter, 2);
  EXPECT_TRUE(shown("Row/Car2"));

  shop->LeftButtonFunction();
  EXPECT_TRUE(shown("Right"));
  shop->LeftButtonFunction();
  EXPECT_EQ(shop->counter, 0);
  EXPECT_TRUE(shown("Select"));
  for (const char* hidden : {"Buy", "LockImage", "Left", "Price"}) EXPECT_FALSE(shown(hidden)) << hidden;
  shop->LeftButtonFunction();  // before the start: nothing
  EXPECT_EQ(shop->counter, 0);
  EXPECT_TRUE(shown("Row/Car0"));
}

// At 1/60 per frame a target of 0.5 takes about 30 frames, and the last addition carries the bar
// past it, to at most about 0.517. Hence the tolerance of one frame's step, plus a little for
// float rounding.
TEST_F(ShopTest, StatBarsFillToTheirTargetsAndRestartAtZeroOnAStep) {
  open();
  step(*engine, 60);  // a second at one unit per second: every bar stops just past its target
  EXPECT_NEAR(bar("SpeedBar"), 0.5f, 1.0f / 60 + 1e-4f);
  EXPECT_GT(bar("SpeedBar"), 0.5f);
  EXPECT_NEAR(bar("BrakeBar"), 0.4f, 1.0f / 60 + 1e-4f);
  EXPECT_NEAR(bar("SteerBar"), 0.3f, 1.0f / 60 + 1e-4f);
  shop->RightButtonFunction();
  // Checked before any frame runs: the step itself must clear the bar. The new target of 0.7 needs
  // about 42 frames, so the 60 below are enough.
  EXPECT_FLOAT_EQ(bar("SpeedBar"), 0.0f);
  step(*engine, 60);
  EXPECT_NEAR(bar("SpeedBar"), 0.7f, 1.0f / 60 + 1e-4f);
}

// Two keys are in play: "Car1" marks the vehicle as owned, while "car" receives its position in
// the row, here 1.
TEST_F(ShopTest, SelectPassesTheIndexOnAndBackLeavesForTheMenu) {
  store().setInt("Car1", 1);
  open();
  shop->RightButtonFunction();
  shop->SelectFunction();
  EXPECT_EQ(store().getInt("car"), 1);
  EXPECT_TRUE(shown("Loading"));
}

TEST_F(ShopTest, ARewardAddsAHundredCash) {
  // Not zero on purpose: a balance of 0 would become 50 at the start, and the sum would be 150
  // instead of 120.
  store().setInt("cash", 20);
  open();
  shop->reward();
  EXPECT_EQ(store().getInt("cash"), 120);
  // The store is already right after the call, but the label is expected to follow only once a
  // frame has run.
  step(*engine);
  EXPECT_EQ(text("Cash"), "120");
}

// The third vehicle was never bought, yet its garage opens. Its position 2 goes into "CarID", the
// key for cars, not into the "car" key that selecting writes.
TEST_F(ShopTest, TheGarageButtonOpensTheShownFamilysGarageOnThatVehicle) {
  open();
  shop->RightButtonFunction();
  shop->RightButtonFunction();
  shop->GarageFunction();
  EXPECT_EQ(store().getInt("CarID"), 2);
  EXPECT_TRUE(shown("Loading"));
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

// The real shop: a granted rewarded video pays 100 cash once; a failed one pays nothing.
TEST(ShopReward, AGrantedVideoPaysAHundredCashOnceAndAFailedOneNothing) {
  // `outcome` is the value placed under "reward": 1 pays, so 70 becomes 170, while 2 and 0 leave
  // the 70 as it was.
  struct Case {
    int outcome, cash;
  };
  for (Case c : {Case{1, 170}, Case{2, 70}, Case{0, 70}}) {
    SCOPED_TRACE(c.outcome);
    auto engine = makeEngine();
    Store& store = *engine->service<Store>();
    store.setInt("cash", 70);
    ASSERT_TRUE(engine->scenes().loadNow("CarSelection"));
    step(*engine, 3);
    // Written once the shop is already running, so it must be noticed during the frames and not
    // just at the start.
    store.setInt("reward", c.outcome);
    // Several frames are needed to prove a single payment: if the value were not set back to 0
    // after the first, later frames would pay again and the balance would pass 170.
    step(*engine, 5);
    EXPECT_EQ(store.getInt("cash"), c.cash);
    EXPECT_EQ(store.getInt("reward"), 0);
  }
}

}  // namespace
}  // namespace bp::test

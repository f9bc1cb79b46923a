/*
 * Drives the garage through its public calls and checks that what is stored and what is on show
 * agree. A test fills the store, opens the garage, steps the browser or picks a paint or rim, then
 * reads keys made from the family or car number and looks at the vehicle now spawned. The value 3
 * marks something as owned or done. Loops over several values build a new engine each round, so no
 * key or vehicle carries over.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/game/frontend/garage_fixture.h"

namespace bp::test {
namespace {

TEST_F(GarageTest, TheBrowserSpawnsTheStoredVehicleAtThePointAndGuardsTheFirstRun) {
  store().setInt("CarID", 1);
  open();
  ASSERT_NE(shownVehicle(), nullptr);
  EXPECT_EQ(shownVehicle()->name(), "Car1(Clone)");
  EXPECT_EQ(shownVehicle()->transform().position(), Vec3(1, 0, 2));
  EXPECT_EQ(browser->ID, 1);
  for (const char* k : {"Car0", "Bus0", "Truck0", "FirstRun"}) EXPECT_EQ(store().getInt(k), 3) << k;
  // Opening a garage gives nothing away in the shop.
  EXPECT_FALSE(store().hasKey("Truck1"));
}

TEST_F(GarageTest, TheFirstRunGuardLeavesAnEarlierFirstRunAlone) {
  store().setInt("FirstRun", 3);
  store().setInt("Bus0", 0);
  open();
  EXPECT_EQ(store().getInt("Bus0"), 0);
}

TEST_F(GarageTest, AStoredIndexOutsideTheListShowsTheFirstVehicle) {
  // Just below the list, just past its last index 2, and far outside.
  for (int bad : {-1, 3, 1000}) {
    SCOPED_TRACE(bad);
    engine = makeEngine();
    store().setInt("CarID", bad);
    open();
    ASSERT_NE(shownVehicle(), nullptr);
    EXPECT_EQ(shownVehicle()->name(), "Car0(Clone)");
  }
}

TEST_F(GarageTest, NextAndPreviousStepWithinTheListAndRespawnEvenAtTheEnds) {
  store().setInt("BusID", 2);
  open("Bus");
  SceneObject* before = shownVehicle();
  browser->NextCar();  // at the end: the same index is written and the same vehicle respawned
  step(*engine);
  EXPECT_EQ(store().getInt("BusID"), 2);
  ASSERT_NE(shownVehicle(), nullptr);
  // The old pointer is only compared, not followed, since the respawn has replaced its vehicle.
  EXPECT_NE(shownVehicle(), before);
  EXPECT_EQ(shownVehicle()->name(), "Bus2(Clone)");
  EXPECT_EQ(engine->findAllWithTag("Player").size(), 1u);

  // From index 2, three steps back go to 1, 0 and then 0 again, so the last one tests the lower
  // end.
  browser->PrevCar();
  browser->PrevCar();
  browser->PrevCar();
  step(*engine);
  EXPECT_EQ(store().getInt("BusID"), 0);
  EXPECT_EQ(shownVehicle()->name(), "Bus0(Clone)");
  EXPECT_EQ(engine->findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(browser->tempG.get(), shownVehicle());
}

TEST_F(GarageTest, PaintThreeOnTheBusWithIndexTwoIsSavedAndShownAgainOnItsRespawn) {
  store().setInt("BusID", 2);
  open("Bus");
  picker->SetColor(3);
  // The key joins the family, the word Color and the vehicle index, so bus 2 and car 2 keep
  // separate paints.
  EXPECT_EQ(store().getInt("BusColor2"), 3);
  EXPECT_EQ(paintOnShow(), paintColor(3));
  EXPECT_FALSE(store().hasKey("CarColor2"));
  browser->PrevCar();
  step(*engine, 2);
  EXPECT_EQ(paintOnShow(), paintColor(0));  // bus 1 was never painted: paint 0
  browser->NextCar();
  step(*engine, 2);
  EXPECT_EQ(shownVehicle()->name(), "Bus2(Clone)");
  EXPECT_EQ(paintOnShow(), paintColor(3));
}

TEST_F(GarageTest, PaintKeysOutOfRangeLeaveTheVehicleAsItWas) {
  // The table has eight paints, so 8 is the first index past it.
  for (int bad : {-1, 8, 99}) {
    SCOPED_TRACE(bad);
    engine = makeEngine();
    store().setInt("CarColor0", bad);
    open();
    EXPECT_EQ(paintOnShow(), Color::white());  // the template's own look
    picker->SetColor(bad);
    EXPECT_EQ(store().getInt("CarColor0"), bad);  // a paint the tables lack is not saved
    EXPECT_EQ(paintOnShow(), Color::white());
  }
}

TEST_F(GarageTest, ARimSetBoughtWithCoinsEqualToItsPriceLeavesZeroAndIsFittedAtOnce) {
  store().setInt("Coins", 400);
  store().setInt("CarID", 1);
  open();
  EXPECT_EQ(rimsOnShow(), 0);
  EXPECT_TRUE(lockShown(2));
  // Car 1 buys set 2 at 400: the coins go from 400 to 0, 1Ring2 records the ownership and 1RingID
  // the choice. The score text, the lock and the wheels follow with no frame run in between.
  rims->SelectRing(2);
  EXPECT_EQ(store().getInt("Coins"), 0);
  EXPECT_EQ(store().getInt("1Ring2"), 3);
  EXPECT_EQ(store().getInt("1RingID"), 2);
  EXPECT_EQ(engine->scene().find("Score")->getComponent<Text>()->text, "0");
  EXPECT_FALSE(lockShown(2));
  EXPECT_EQ(rimsOnShow(), 2);
  EXPECT_FALSE(engine->scene().findByPath("ShopPanel")->activeSelf());
}

TEST_F(GarageTest, CoinsShortOfTheRimPriceShowOnlyTheShopPanel) {
  // One coin short of set 3's price of 800.
  store().setInt("Coins", 799);
  open();
  rims->SelectRing(3);
  EXPECT_EQ(store().getInt("Coins"), 799);
  EXPECT_FALSE(store().hasKey("0Ring3"));
  EXPECT_FALSE(store().hasKey("0RingID"));
  EXPECT_TRUE(engine->scene().findByPath("ShopPanel")->activeSelf());
  EXPECT_TRUE(lockShown(3));
  EXPECT_EQ(rimsOnShow(), 0);
}

TEST_F(GarageTest, AnOwnedRimSetCostsNothingAndOnlyChangesTheChoice) {
  store().setInt("Coins", 5);
  store().setInt("2Ring3", 3);
  store().setInt("CarID", 2);
  open();
  EXPECT_FALSE(lockShown(3));
  rims->SelectRing(3);
  EXPECT_EQ(store().getInt("Coins"), 5);
  EXPECT_EQ(store().getInt("2RingID"), 3);
  EXPECT_EQ(rimsOnShow(), 3);
  rims->SelectRing(0);  // set 0 of car 2 is not given: 0 coins of price 0 buys it
  EXPECT_EQ(store().getInt("2Ring0"), 3);
  EXPECT_EQ(rimsOnShow(), 0);
}

TEST_F(GarageTest, OpeningTheRimShopReMarksSetZeroOfCarsZeroAndOneAsOwned) {
  // A stored 0 and a missing key are both turned into 3 when the shop opens, while car 2 gets no
  // such key.
  store().setInt("0Ring0", 0);
  store().deleteKey("1Ring0");
  open();
  EXPECT_EQ(store().getInt("0Ring0"), 3);
  EXPECT_EQ(store().getInt("1Ring0"), 3);
  EXPECT_FALSE(store().hasKey("2Ring0"));
  EXPECT_FALSE(lockShown(0));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(lockShown(i)) << i;
}

TEST_F(GarageTest, RimChoicesOutOfRangeLeaveTheRimsAsTheyWere) {
  // There is no set 7, so nothing is fitted and the template stays as built. The bad key is also
  // left in the store as it was.
  store().setInt("0RingID", 7);
  open();
  // The template's own rims: every set still shown, as built.
  SceneObject* v = shownVehicle();
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(v->transform().find("Wheels/FL/Rim" + std::to_string(s))->gameObject().activeSelf());
  for (int bad : {-1, 4}) {
    rims->SelectRing(bad);
    EXPECT_EQ(store().getInt("0RingID"), 7);
  }
}

TEST_F(GarageTest, StepsOfTheBrowserMoveTheRimShopToTheCarOnShow) {
  store().setInt("Coins", 1000);
  store().setInt("1Ring1", 3);
  store().setInt("1RingID", 1);
  open();
  browser->NextCar();
  // No frame runs after NextCar: the shop's car number, its locks and the new car's rims are
  // already right when the call returns.
  EXPECT_EQ(rims->carID, 1);
  EXPECT_FALSE(lockShown(1));
  EXPECT_EQ(rimsOnShow(), 1);
  rims->SelectRing(2);
  EXPECT_EQ(store().getInt("1RingID"), 2);
  EXPECT_FALSE(store().hasKey("0RingID"));
  EXPECT_EQ(rimsOnShow(), 2);
}

TEST_F(GarageTest, CarsKeepTheirOwnRimsAndBusesShowSetZero) {
  store().setInt("0RingID", 2);
  store().setInt("CarID", 1);  // the garage last showed another car
  open();
  // Spawned straight from the template, car 0 has to find its rims by its own number, not by
  // CarID, which is 1.
  auto* car0 = engine->instantiate(*engine->assets().load<Template>("T0"));
  EXPECT_EQ(car0->getComponent<CarRings>()->shownSet(), 2);
  // This replaces T0 with a bus. It shares number 0 with the car, yet must not pick up 0RingID.
  putTemplates("Bus");
  auto* bus0 = engine->instantiate(*engine->assets().load<Template>("T0"));
  EXPECT_EQ(bus0->getComponent<CarRings>()->shownSet(), 0);
}

TEST_F(GarageTest, SelectCarStoresTheIndexAndOpensTheDayOrNightLevels) {
  struct Case {
    int night;
    const char* scene;
  };
  // Only 3 means night; 1 counts as day.
  for (Case c : {Case{0, "DayLevel"}, Case{3, "NightLevel"}, Case{1, "DayLevel"}}) {
    SCOPED_TRACE(c.night);
    engine = makeEngine();
    store().setInt("NightMode", c.night);
    store().setInt("TruckID", 1);
    open("Truck");
    browser->SelectCar();
    EXPECT_EQ(store().getInt("TruckID"), 1);
    EXPECT_TRUE(engine->scene().findByPath("Loading")->activeSelf());
    step(*engine);
    // The garage's level names belong to no scene, so the logged failure shows which one was asked
    // for.
    EXPECT_TRUE(engine->log().contains(std::string("no scene named '") + c.scene + "'")) << c.scene;
  }
}

}  // namespace
}  // namespace bp::test

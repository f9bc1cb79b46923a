// The shipped shop and garage scenes: they load and start cleanly, each garage's paint buttons use
// the colour table of its family's vehicles (so a paint survives a respawn), and every vehicle
// template carries its paint, rims and plates.

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "engine/store/store.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/car_select.h"
#include "game/frontend/car_selection.h"
#include "game/frontend/color_loader.h"
#include "game/frontend/color_picker.h"
#include "game/frontend/plate_loader.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// What one garage scene must offer. The position of a name in `vehicles` is also the number that
// vehicle's components must carry.
struct Garage {
  const char* scene;
  VehicleType family;
  std::vector<std::string> vehicles;
};
const Garage kGarages[] = {{"CarGarage", VehicleType::Car, {"Car0", "Car1", "Car2"}},
                           {"BusGarage", VehicleType::Bus, {"Bus0", "Bus1"}},
                           {"TruckGarage", VehicleType::Truck, {"Truck0", "Truck1"}}};

// Each scene gets its own engine, so every log line examined comes from that scene's run. Thirty
// frames give the components time to start and complain. The check is on words, so a harmless
// message containing "needs", "cannot" or "failed" would fail it too.
TEST(ShopScenes, TheShopAndTheGaragesLoadAndStartWithoutAComplaint) {
  for (const char* scene : {"CarSelection", "CarGarage", "BusGarage", "TruckGarage"}) {
    SCOPED_TRACE(scene);
    auto engine = makeEngine();
    ASSERT_TRUE(engine->scenes().loadNow(scene));
    step(*engine, 30);
    EXPECT_EQ(engine->scenes().activeSceneName(), scene);
    for (const std::string& line : engine->log().lines()) {
      EXPECT_EQ(line.find("needs"), std::string::npos) << line;
      EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
      EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
  }
}

// Creates every vehicle from the garage's own list and compares its parts with the garage's paint
// picker. A paint is saved as an index, so the two colour tables must agree in order as well as in
// content.
TEST(ShopScenes, EachGaragesPaintTableIsItsVehiclesOwn) {
  for (const Garage& g : kGarages) {
    SCOPED_TRACE(g.scene);
    auto engine = makeEngine();
    ASSERT_TRUE(engine->scenes().loadNow(g.scene));
    step(*engine, 2);
    auto* picker = engine->scene().findComponent<ColorPicker>();
    auto* browser = engine->scene().findComponent<CarSelect>();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(picker->vehicleType, g.family);
    EXPECT_EQ(picker->Colors.size(), 8u);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(browser->cars.size(), g.vehicles.size());
    for (size_t i = 0; i < g.vehicles.size(); ++i) {
      EXPECT_EQ(browser->cars[i].name, g.vehicles[i]);
      // The parts are looked up through `v` and not by tag, since the garage's own vehicle on show
      // is in the scene as well.
      SceneObject* v = engine->instantiate(*browser->cars[i]);
      ASSERT_NE(v, nullptr);
      auto* loader = v->getComponentInChildren<ColorLoader>();
      ASSERT_NE(loader, nullptr) << g.vehicles[i];
      EXPECT_EQ(loader->Colors, picker->Colors) << g.vehicles[i];
      EXPECT_EQ(loader->vehicleType, g.family);
      // Numbering restarts in each family: Car0, Bus0 and Truck0 all carry 0, and vehicleType
      // tells them apart. The paint loader holds the number as text, the rims as an integer, and
      // both must equal the list position.
      EXPECT_EQ(loader->CarID, std::to_string(i));
      EXPECT_TRUE(loader->mat) << g.vehicles[i];
      auto* rings = v->getComponentInChildren<CarRings>();
      ASSERT_NE(rings, nullptr) << g.vehicles[i];
      EXPECT_EQ(rings->carID, static_cast<int>(i));
      EXPECT_EQ(rings->rings_0.size(), 4u);
      for (const auto* set : {&rings->rings_0, &rings->rings_1, &rings->rings_2, &rings->rings_3})
        for (const auto& rim : *set) EXPECT_TRUE(rim) << g.vehicles[i];
      auto* plates = v->getComponentInChildren<PlateLoader>();
      ASSERT_NE(plates, nullptr) << g.vehicles[i];
      EXPECT_TRUE(plates->target1 && plates->target2);
    }
  }
}

// The trailer is searched for by its own tag, and the count of "Player" objects shows that the old
// truck went as well and was not merely joined by the new one.
TEST(ShopScenes, SteppingPastTheTruckAndTrailerTakesTheTrailerAwayToo) {
  auto engine = makeEngine();
  // Must be stored before the scene loads, so that the garage opens on Truck1, the one with the
  // trailer.
  engine->service<Store>()->setInt("TruckID", 1);
  ASSERT_TRUE(engine->scenes().loadNow("TruckGarage"));
  step(*engine, 5);
  ASSERT_NE(engine->findWithTag("Trailer"), nullptr);
  engine->scene().findComponent<CarSelect>()->PrevCar();
  step(*engine, 2);
  EXPECT_EQ(engine->findWithTag("Trailer"), nullptr);
  EXPECT_EQ(engine->findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine->findWithTag("Player")->name(), "Truck0(Clone)");
}

// The stored BusID chooses the vehicle and NightMode 3 the night scene. Both are set before the
// garage loads, and BusID must still be 1 once the level is open.
TEST(ShopScenes, TheBusGaragesLevelsButtonOpensTheBusLevelsByNightWithTheBusOnShow) {
  auto engine = makeEngine();
  engine->service<Store>()->setInt("BusID", 1);
  engine->service<Store>()->setInt("NightMode", 3);
  ASSERT_TRUE(engine->scenes().loadNow("BusGarage"));
  step(*engine, 5);
  engine->scene().findComponent<CarSelect>()->SelectCar();
  // The scene change takes some frames. The wait ends as soon as the level is active and gives up
  // after 60 frames, leaving the next check to report the failure.
  for (int i = 0; i < 60 && engine->scenes().activeSceneName() != "MainLevelNight"; ++i) step(*engine);
  EXPECT_EQ(engine->scenes().activeSceneName(), "MainLevelNight");
  EXPECT_EQ(engine->service<Store>()->getInt("BusID"), 1);
  step(*engine, 30);
  SceneObject* bus = engine->findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  // Looks for part of the name, so a suffix such as the "(Clone)" seen in the garages does not
  // matter.
  EXPECT_NE(bus->name().find("Bus1"), std::string::npos) << bus->name();
}

// The order matters as much as the names: prices and stats are matched to vehicles by position, so
// 0, 3 and 5 below are Car0, Bus0 and Truck0.
TEST(ShopScenes, TheShopsRowIsTheSevenVehiclesUnderTheirOwnershipKeys) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->scenes().loadNow("CarSelection"));
  step(*engine, 2);
  auto* shop = engine->scene().findComponent<CarSelection>();
  ASSERT_NE(shop, nullptr);
  std::vector<std::string> names;
  // An empty slot becomes "", so it shows up as a difference in the list comparison instead of a
  // null dereference.
  for (const auto& car : shop->Cars) names.push_back(car ? car->name() : "");
  EXPECT_EQ(names, (std::vector<std::string>{"Car0", "Car1", "Car2", "Bus0", "Bus1", "Truck0", "Truck1"}));
  EXPECT_EQ(shop->UnlockPrice.size(), 7u);
  EXPECT_EQ(shop->speed.size(), 7u);
  EXPECT_EQ(shop->brake.size(), 7u);
  EXPECT_EQ(shop->steering.size(), 7u);
  // The vehicles given at first run cost nothing.
  for (int free : {0, 3, 5}) EXPECT_EQ(shop->UnlockPrice[static_cast<size_t>(free)], 0) << free;
}

}  // namespace
}  // namespace bp::test

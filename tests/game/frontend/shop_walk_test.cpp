// A player's walk from the main menu through the real shop and garage scenes, by taps, with the game restarted on
// the same saved state between the parts: buy a vehicle with cash, find it owned after a restart,
// select it for a level, paint it and fit rims with coins in the garage, and find paint and rims
// on that vehicle in a level and after another restart.

#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/car_rings.h"
#include "game/frontend/color_loader.h"
#include "tests/engine/store/temp_folder.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Paint 3 of the cars: "#E6E6E6".
const Color kWhitePaint{0xE6 / 255.0f, 0xE6 / 255.0f, 0xE6 / 255.0f, 1};

class ShopWalk : public ::testing::Test {
 protected:
  // Starts the game on the saved state in the temp folder (a restart when one was running).
  void startGame(const std::string& scene) {
    engine.reset();  // the old run writes its store on the way out
    RuntimeConfig rc;
    rc.assetRoots = defaultAssetRoots();
    rc.storeFile = temp.path() / "saved-state.db";
    rc.sharedStorage = temp.path() / "shared";
    rc.echoLog = false;
    engine = createEngine(rc);
    ASSERT_TRUE(engine->scenes().loadNow(scene)) << scene;
    step(*engine, 30);
  }
  Store& store() { return *engine->service<Store>(); }
  // A finger down and up on the centre of a UI element, as the player taps it.
  void tap(const std::string& path) {
    SceneObject* o = engine->scene().find(path);
    ASSERT_NE(o, nullptr) << "no shown element " << path;
    auto* r = o->getComponent<RectTransform>();
    ASSERT_NE(r, nullptr) << path;
    const auto c = r->worldCorners();
    const Vec2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    Input* input = engine->service<Input>();
    input->touchDown(1, centre);
    step(*engine);
    input->touchUp(1, centre);
    step(*engine, 2);
  }
  // Frames until the scene `name` is the active one (scene loads take a frame or two).
  void waitForScene(const std::string& name) {
    for (int i = 0; i < 120 && engine->scenes().activeSceneName() != name; ++i) step(*engine);
    ASSERT_EQ(engine->scenes().activeSceneName(), name);
    step(*engine, 30);
  }
  bool shown(const std::string& path) const { return engine->scene().find(path) != nullptr; }
  // The paint and the rim set on the player's vehicle in this scene.
  Color paint() const {
    SceneObject* v = engine->findWithTag("Player");
    auto* loader = v ? v->getComponentInChildren<ColorLoader>() : nullptr;
    const MeshRenderer* r = loader ? loader->mat.get() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
  }
  int rims() const {
    SceneObject* v = engine->findWithTag("Player");
    auto* rings = v ? v->getComponentInChildren<CarRings>() : nullptr;
    return rings ? rings->shownSet() : -1;
  }

  TempFolder temp;
  std::unique_ptr<Engine> engine;
};

TEST_F(ShopWalk, BuySelectPaintFitRimsAndFindThemAgainAfterRestarts) {
  // From the main menu (its first run gives the coins and the first vehicles) into the shop; the
  // cash is what a few won levels would have paid.
  startGame("MainMenu");
  EXPECT_EQ(store().getInt("Coins"), 1400);
  EXPECT_EQ(store().getInt("Car0"), 3);
  store().setInt("cash", 250);
  tap("Menu/Play");
  waitForScene("CarSelection");

  // Buy the sedan with exactly its price.
  tap("UI/Right");
  EXPECT_TRUE(shown("UI/Buy"));
  EXPECT_FALSE(shown("UI/Select"));
  tap("UI/Buy");
  EXPECT_EQ(store().getInt("cash"), 0);
  EXPECT_EQ(store().getInt("Car1"), 1);
  EXPECT_TRUE(shown("UI/Congrats"));
  tap("UI/Congrats/Ok");
  EXPECT_FALSE(shown("UI/Congrats"));

  // After a restart it is still owned; the empty purse is topped up to 50.
  startGame("CarSelection");
  EXPECT_EQ(store().getInt("cash"), 50);
  tap("UI/Right");
  EXPECT_TRUE(shown("UI/Select"));
  EXPECT_FALSE(shown("UI/Buy"));

  // Into its garage: paint 3, rim set 2 for 600 coins.
  tap("UI/Garage");
  waitForScene("CarGarage");
  EXPECT_EQ(store().getInt("CarID"), 1);
  ASSERT_NE(engine->findWithTag("Player"), nullptr);
  EXPECT_EQ(engine->findWithTag("Player")->name(), "Car1(Clone)");
  tap("UI/PaintPanel/Paint3");
  EXPECT_EQ(store().getInt("CarColor1"), 3);
  EXPECT_EQ(paint(), kWhitePaint);
  tap("UI/RimPanel/Rim2");
  EXPECT_EQ(store().getInt("Coins"), 800);
  EXPECT_EQ(store().getInt("1Ring2"), 3);
  EXPECT_EQ(store().getInt("1RingID"), 2);
  EXPECT_EQ(rims(), 2);

  // Back to the shop, select it, and play.
  tap("UI/BackButton");
  waitForScene("CarSelection");
  tap("UI/Right");
  tap("UI/Select");
  EXPECT_EQ(store().getInt("car"), 1);
  waitForScene("LevelSelection");
  tap("Menu/Modes/Parking");
  tap("Menu/ParkingGrid/Buttons/L1");
  for (int i = 0; i < 240 && engine->scenes().activeSceneName() != "GamePlay"; ++i) step(*engine);
  waitForScene("GamePlay");
  step(*engine, 60);
  ASSERT_NE(engine->findWithTag("Player"), nullptr);
  EXPECT_EQ(engine->findWithTag("Player")->name(), "Car1");
  EXPECT_EQ(paint(), kWhitePaint);
  EXPECT_EQ(rims(), 2);

  // And after one more restart, straight into the level.
  startGame("GamePlay");
  step(*engine, 60);
  EXPECT_EQ(engine->findWithTag("Player")->name(), "Car1");
  EXPECT_EQ(paint(), kWhitePaint);
  EXPECT_EQ(rims(), 2);
  EXPECT_EQ(store().getInt("Car1"), 1);
  EXPECT_EQ(store().getInt("Coins"), 800);
}

}  // namespace
}  // namespace bp::test

#include "game/state/main_utility.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void MainUtility::awake() {
  engine().screen().setResolution(xx, yy, true);
  // The 16:9 aspect of the main camera is the camera rig's to apply once cameras exist.
  firstRun();
}

void MainUtility::firstRun() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store || store->getInt(keys::FirstRun) == keys::Yes) return;
  store->setInt(keys::FirstRun, keys::Yes);
  store->setInt(keys::levelNum(VehicleType::Car), 1);
  store->setInt(keys::levelNum(VehicleType::Bus), 1);
  store->setInt(keys::levelNum(VehicleType::Truck), 1);
  store->setInt(keys::AmbientSound, keys::Yes);
  store->setInt(keys::Controll, 1);
  store->setInt(keys::Sea, keys::Yes);
  store->setInt(keys::Car0, keys::Yes);
  store->setInt(keys::Bus0, keys::Yes);
  store->setInt(keys::Truck0, keys::Yes);
  store->setInt(keys::Coins, startingScore);
}

void MainUtility::update() {
  if (!engine().config().devMode) return;
  auto* input = engine().service<bp::Input>();
  bp::Store* store = engine().service<bp::Store>();
  if (!input || !store) return;
  if (input->keyDown(bp::Key::H)) {
    store->deleteAll();
    debugLog("all saved state deleted");
  }
  if (input->keyDown(bp::Key::E)) store->setInt(keys::Coins, store->getInt(keys::Coins) + 14000);
}

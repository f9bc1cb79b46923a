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
  if (!store || keys::isYes(keys::get(*store, keys::FirstRun))) return;
  keys::set(*store, keys::FirstRun, keys::Yes);
  keys::set(*store, keys::levelNum(VehicleType::Car), 1);
  keys::set(*store, keys::levelNum(VehicleType::Bus), 1);
  keys::set(*store, keys::levelNum(VehicleType::Truck), 1);
  keys::set(*store, keys::AmbientSound, keys::Yes);
  keys::set(*store, keys::Controll, 1);
  keys::set(*store, keys::Sea, keys::Yes);
  keys::set(*store, keys::Car0, keys::Yes);
  keys::set(*store, keys::Bus0, keys::Yes);
  keys::set(*store, keys::Truck0, keys::Yes);
  keys::set(*store, keys::Coins, startingScore);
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
  if (input->keyDown(bp::Key::E)) keys::add(*store, keys::Coins, 14000);
}

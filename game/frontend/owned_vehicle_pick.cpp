#include "game/frontend/owned_vehicle_pick.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/common/scene_change.h"
#include "game/state/saved_keys.h"

void OwnedVehiclePick::start() { time().setTimeScale(1); }

void OwnedVehiclePick::Choose(int vehicle) {
  bp::Store* store = engine().service<bp::Store>();
  // Only the first car is owned at first; the shop sells the rest.
  if (!store || vehicle != 0 || keys::get(store, keys::Car0) == 0) return;
  keys::set(store, keys::Car, vehicle);
  loadSceneBehind(engine(), Loading, "LevelSelection");
}

void OwnedVehiclePick::Back() { loadSceneBehind(engine(), Loading, "MainMenu"); }

#include "game/frontend/car_select.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "game/frontend/ring_sport.h"
#include "game/state/saved_keys.h"

void CarSelect::describe(bp::TypeBuilder& t) {
  using C = CarSelect;
  t.field("cars", &C::cars)
      .field("point", &C::point)
      .field("Values", &C::Values)
      .field("Lock", &C::Lock)
      .field("Shop", &C::Shop)
      .field("Buy", &C::Buy)
      .field("ID", &C::ID)
      .field("TotalScore", &C::TotalScore)
      .field("CarValue", &C::CarValue)
      .field("Loading", &C::Loading)
      .field("LevelNameDay", &C::LevelNameDay)
      .field("LevelNameNight", &C::LevelNameNight)
      .field("vType", &C::vType)
      .field("ringSport", &C::ringSport)
      .op("NextCar", &C::NextCar)
      .op("PrevCar", &C::PrevCar)
      .op("SelectCar", &C::SelectCar);
}

void CarSelect::start() {
  time().setTimeScale(1);
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  if (!keys::isYes(keys::get(*store, keys::FirstRun))) {
    keys::set(*store, keys::Car0, keys::Yes);
    keys::set(*store, keys::Bus0, keys::Yes);
    keys::set(*store, keys::Truck0, keys::Yes);
    keys::set(*store, keys::FirstRun, keys::Yes);
  }
  ID = keys::get(*store, keys::garageId(vType));
  // A stored index outside the list (a damaged store) shows the first vehicle instead of none.
  if (ID < 0 || ID >= static_cast<int>(cars.size())) ID = 0;
  // The browser does not write "Truck" + ID = 3 here: that flag is a shop ownership key, and
  // writing it for every family gave the truck of the same number away to anyone who opened a
  // garage.
  respawn();
}

void CarSelect::respawn() {
  bp::SceneObject* at = point.get();
  const bp::AssetRef<bp::Template>* t = itemAt(cars, ID);
  if (!t || !*t) return;
  tempG = at ? engine().instantiate(**t, at->transform().position(), at->transform().rotation())
             : engine().instantiate(**t);
  // The rim shop works on the car on show, which has just changed.
  if (RingSport* rims = ringSport ? ringSport->getComponent<RingSport>() : nullptr; rims && started())
    rims->Reload(tempG.get());
}

// The whole copy of the vehicle on show: a tractor's trailer goes with it.
void CarSelect::removeShown() {
  bp::SceneObject* shown = engine().findWithTag("Player");
  if (!shown) return;
  while (bp::Transform* up = shown->transform().parent()) shown = &up->gameObject();
  destroy(*shown);
}

void CarSelect::NextCar() {
  if (ID < static_cast<int>(cars.size()) - 1) ++ID;
  keys::set(engine().service<bp::Store>(), keys::garageId(vType), ID);
  removeShown();
  respawn();
}

void CarSelect::PrevCar() {
  if (ID > 0) --ID;
  keys::set(engine().service<bp::Store>(), keys::garageId(vType), ID);
  removeShown();
  respawn();
}

// Every family starts its own levels, by day or by night.
void CarSelect::SelectCar() {
  showObject(Loading, true);
  bp::Store* store = engine().service<bp::Store>();
  keys::set(store, keys::garageId(vType), ID);
  const bool night = keys::isYes(keys::get(store, keys::NightMode));
  engine().scenes().load(night ? LevelNameNight : LevelNameDay);
}

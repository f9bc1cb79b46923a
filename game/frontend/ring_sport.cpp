/*
 * Keeps the rim shop in step with the store, where ownership and the fitted set are saved per car.
 * The start sequence and Reload read the current car number into carID, from which the lock,
 * purchase and fitting keys are built. SelectRing both buys and fits, then ends in LoadRings,
 * which redraws the locks and shows the fitted set.
 */
#include "game/frontend/ring_sport.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void RingSport::describe(bp::TypeBuilder& t) {
  using C = RingSport;
  t.field("carRings", &C::carRings)
      .field("id", &C::id)
      .field("ringPrice", &C::ringPrice)
      .field("ScoreText", &C::ScoreText)
      .field("ringLocks", &C::ringLocks)
      .field("Shop", &C::Shop)
      .field("carID", &C::carID)
      .op("SelectRing", &C::SelectRing);
}

namespace {
constexpr int kRimSets = 4;
}

void RingSport::start() { startTask(startSequence()); }

bp::Task RingSport::startSequence() {
  if (bp::Store* store = engine().service<bp::Store>()) {
    // Rim set 0 of cars 0 and 1 is marked as owned at each start, before the locks are first
    // drawn.
    keys::set(*store, keys::ring(0, 0), keys::Yes);
    keys::set(*store, keys::ring(1, 0), keys::Yes);
    carID = keys::get(*store, keys::garageId(VehicleType::Car));
  }
  CheakLocks();
  // The car on show has been spawned by then.
  co_await bp::WaitForEndOfFrame{};
  Reload(engine().findWithTag("Player"));
}

void RingSport::Reload(bp::SceneObject* vehicle) {
  if (bp::Store* store = engine().service<bp::Store>()) carID = keys::get(*store, keys::garageId(VehicleType::Car));
  // Without a vehicle carRings becomes empty, and LoadRings then only redraws the locks.
  carRings = vehicle ? vehicle->getComponentInChildren<CarRings>() : nullptr;
  LoadRings();
}

void RingSport::CheakLocks() {
  bp::Store* store = engine().service<bp::Store>();
  for (size_t i = 0; i < ringLocks.size(); ++i)
    showObject(ringLocks[i], !keys::isYes(keys::get(store, keys::ring(carID, static_cast<int>(i)))));
}

void RingSport::SelectRing(int rim) {
  bp::Store* store = engine().service<bp::Store>();
  const int* price = itemAt(ringPrice, rim);
  if (!store || rim < 0 || rim >= kRimSets) {
    debugLog("no rim set " + std::to_string(rim));
    return;
  }
  if (!keys::isYes(keys::get(*store, keys::ring(carID, rim)))) {
    // The price matters only for a set not yet owned: one without a price cannot be bought, but an
    // owned one can still be fitted.
    if (!price) return;
    // Having exactly the price is enough: 500 coins buy a set costing 500 and leave 0.
    if (keys::get(*store, keys::Coins) < *price) {
      showObject(Shop, true);
      return;
    }
    setText(ScoreText, std::to_string(keys::add(*store, keys::Coins, -*price)));
    if (auto* lock = itemAt(ringLocks, rim)) showObject(*lock, false);
    keys::set(*store, keys::ring(carID, rim), keys::Yes);
  }
  keys::set(*store, keys::ringId(carID), rim);
  LoadRings();
}

void RingSport::LoadRings() {
  CheakLocks();
  bp::Store* store = engine().service<bp::Store>();
  if (CarRings* rings = carRings.get(); rings && store) rings->showSet(keys::get(*store, keys::ringId(carID)));
}

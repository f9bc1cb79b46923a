/*
 * Runs a vehicle shop in which `counter` picks the car on show, its price and its bar targets. The
 * arrow buttons go through step(), which swaps the visible car and sets the lock and buy buttons
 * from stored ownership, while update() grows the bars and refreshes the cash text. Buying changes
 * the cash and ownership in the store. The exits save what the next scene needs first and then go
 * through leaveFor().
 */
#include "game/frontend/car_selection.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/vehicle_name.h"
#include "game/state/saved_keys.h"

void CarSelection::describe(bp::TypeBuilder& t) {
  using C = CarSelection;
  t.field("LeftButton", &C::LeftButton)
      .field("RightButton", &C::RightButton)
      .field("BuyButton", &C::BuyButton)
      .field("SelectButton", &C::SelectButton)
      .field("PriceImage", &C::PriceImage)
      .field("CongradulationPanel", &C::CongradulationPanel)
      .field("InsufficientCashPanel", &C::InsufficientCashPanel)
      .field("LockImage", &C::LockImage)
      .field("Lock", &C::Lock)
      .field("LoadingPanel", &C::LoadingPanel)
      .field("Cars", &C::Cars)
      .field("UnlockPrice", &C::UnlockPrice)
      .field("Speed", &C::Speed)
      .field("speed", &C::speed)
      .field("Brake", &C::Brake)
      .field("brake", &C::brake)
      .field("Steering", &C::Steering)
      .field("steering", &C::steering)
      .field("SliderSpeed", &C::SliderSpeed)
      .field("CashText", &C::CashText)
      .field("LockInfo", &C::LockInfo)
      .field("Mm", &C::Mm)
      .field("Tap", &C::Tap)
      .field("counter", &C::counter)
      .op("RightButtonFunction", &C::RightButtonFunction)
      .op("LeftButtonFunction", &C::LeftButtonFunction)
      .op("BuyFunction", &C::BuyFunction)
      .op("SelectFunction", &C::SelectFunction)
      .op("OkFunction", &C::OkFunction)
      .op("BackFunction", &C::BackFunction)
      .op("BackFunctioned", &C::BackFunctioned)
      .op("reward", &C::reward)
      .op("freecoins", &C::freecoins)
      .op("GarageFunction", &C::GarageFunction);
}

namespace {

// May be null; BuyFunction() tests for that before it touches cash.
bp::Store* storeOf(const bp::Component& c) { return c.engine().service<bp::Store>(); }

int cashOf(const bp::Component& c) { return keys::get(storeOf(c), keys::Cash); }

void setVolume(const SoundRef& s, float v) {
  if (bp::AudioSource* a = s.get()) a->volume = v;
}

}  // namespace

void CarSelection::start() {
  time().setTimeScale(1);
  bp::Store* store = storeOf(*this);
  const int sound = keys::get(store, keys::Sound);
  // Any other stored value leaves the volume as the scene set it.
  if (sound == keys::SoundOff) setVolume(Mm, 0);
  if (sound == keys::SoundOn) setVolume(Mm, 1);
  // A balance of exactly 0 becomes 50 whenever this screen starts; other balances stay as they
  // are.
  if (keys::get(store, keys::Cash) == 0) keys::set(store, keys::Cash, 50);
  Temp = cashOf(*this);
  if (auto* car = itemAt(Cars, 0)) showObject(*car, true);
}

void CarSelection::update() {
  const float dt = time().deltaTime();
  const std::pair<bp::Slider*, const std::vector<float>*> bars[] = {
      {Speed.get(), &speed}, {Brake.get(), &brake}, {Steering.get(), &steering}};
  for (auto [bar, targets] : bars) {
    const float* target = itemAt(*targets, counter);
    // A bar stops at the first value above its target, so it can end up to one step past it. With
    // SliderSpeed 0.5 and a frame of 0.02 s the step is 0.01, and a bar at exactly 0.60 with
    // target 0.60 still moves to 0.61, if the slider's range allows.
    if (bar && target && bar->value() <= *target) bar->setValue(bar->value() + SliderSpeed * dt);
  }
  setText(CashText, std::to_string(cashOf(*this)));
}

// Ownership is stored under the scene object's name, so renaming a car object loses its purchase.
// A missing car counts as not owned.
bool CarSelection::owned(int i) const {
  const bp::Ref<bp::SceneObject>* car = itemAt(Cars, i);
  bp::Store* store = storeOf(*this);
  return car && *car && keys::get(store, keys::owned((*car)->name())) != 0;
}

// update() only raises the bars, so without this a weaker car would keep the longer bars of the
// one before it.
void CarSelection::resetBars() {
  for (bp::Slider* bar : {Speed.get(), Brake.get(), Steering.get()})
    if (bar) bar->setValue(0);
}

// Reads `counter`, so step() calls it after moving to the new car.
void CarSelection::applyLockState() {
  const bool own = owned(counter);
  showObject(LockImage, !own);
  showObject(Lock, !own);
  showObject(BuyButton, !own);
  showObject(SelectButton, own);
}

// Both step buttons: nothing past either end of the row (their buttons are hidden there).
void CarSelection::step(int by) {
  const int next = counter + by;
  if (next < 0 || next >= static_cast<int>(Cars.size())) return;
  resetBars();
  // Hides the old car while `counter` still points to it.
  if (auto* car = itemAt(Cars, counter)) showObject(*car, false);
  counter = next;
  if (auto* car = itemAt(Cars, counter)) showObject(*car, true);
  const int* price = itemAt(UnlockPrice, counter);
  setText(LockInfo, std::to_string(price ? *price : 0));
  applyLockState();
}

void CarSelection::RightButtonFunction() {
  play(Tap);
  // Tested here as well as in step(), so that a press at the end leaves the arrows and price
  // alone.
  if (counter + 1 >= static_cast<int>(Cars.size())) return;
  step(+1);
  showObject(LeftButton, true);
  showObject(PriceImage, true);
  // With three cars, stepping from 1 to 2 reaches the last one and hides this arrow.
  if (counter == static_cast<int>(Cars.size()) - 1) showObject(RightButton, false);
}

void CarSelection::LeftButtonFunction() {
  play(Tap);
  if (counter <= 0) return;
  step(-1);
  showObject(RightButton, true);
  // The first car is offered for selection without a price, whatever the store says. This must
  // follow step(), whose lock state it overrides.
  if (counter == 0) {
    showObject(BuyButton, false);
    showObject(LockImage, false);
    showObject(LeftButton, false);
    showObject(PriceImage, false);
    showObject(SelectButton, true);
  }
}

void CarSelection::BuyFunction() {
  play(Tap);
  bp::Store* store = storeOf(*this);
  const int* price = itemAt(UnlockPrice, counter);
  const bp::Ref<bp::SceneObject>* car = itemAt(Cars, counter);
  // Everything is checked before any cash is taken, so a car with no price entry cannot be bought.
  if (!store || !price || !car || !*car) return;
  // Exact cash is enough: 500 buys a car priced 500 and leaves 0.
  if (keys::get(*store, keys::Cash) < *price) {
    showObject(InsufficientCashPanel, true);
    return;
  }
  // Temp takes the balance that add() returns, so the text below shows the cash after the
  // purchase.
  Temp = keys::add(*store, keys::Cash, -*price);
  setText(CashText, std::to_string(Temp));
  keys::set(*store, keys::owned((*car)->name()), 1);
  showObject(BuyButton, false);
  showObject(SelectButton, true);
  showObject(LockImage, false);
  showObject(CongradulationPanel, true);
}

void CarSelection::SelectFunction() {
  play(Tap);
  // Saves the position in Cars, not the name, so reordering the list changes which car a stored
  // choice means.
  keys::set(storeOf(*this), keys::Car, counter);
  leaveFor("LevelSelection");
}

void CarSelection::OkFunction() {
  play(Tap);
  showObject(InsufficientCashPanel, false);
  showObject(CongradulationPanel, false);
}

void CarSelection::BackFunction() {
  play(Tap);
  leaveFor("CarSelection");
}

// The ad is optional: with no ad manager the menu is loaded all the same.
void CarSelection::BackFunctioned() {
  play(Tap);
  if (AdManager* ads = AdManager::_Instance) ads->ShowInterstitial();
  leaveFor("MainMenu");
}

// Adds the 100 itself; freecoins() only asks for the video and pays nothing.
void CarSelection::reward() {
  keys::add(storeOf(*this), keys::Cash, 100);
}

void CarSelection::freecoins() {
  if (AdManager* ads = AdManager::_Instance) ads->showRewardedVideo();
}

// The car's object name yields a vehicle family and an index. The index is saved under that
// family's garage key before the load, because CarSelect reads it when it starts. A name that does
// not parse leaves the player here.
void CarSelection::GarageFunction() {
  play(Tap);
  const bp::Ref<bp::SceneObject>* car = itemAt(Cars, counter);
  const auto parsed = car && *car ? parseVehicleName((*car)->name()) : std::nullopt;
  if (!parsed) return;
  keys::set(storeOf(*this), keys::garageId(parsed->type), parsed->index);
  leaveFor(garageScene(parsed->type));
}

void CarSelection::leaveFor(const std::string& scene) {
  // Shown before the load is requested, so the panel covers the wait.
  showObject(LoadingPanel, true);
  engine().scenes().load(scene);
}

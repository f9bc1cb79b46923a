#include "game/level/success.h"

#include "engine/core/engine.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/level_city.h"
#include "game/frontend/level_selection.h"
#include "game/level/level_links.h"
#include "game/state/saved_keys.h"

void Success::start() { startTask(findManager()); }

bp::Task Success::findManager() {
  co_await bp::WaitForSeconds{0.3f};
  if (bp::SceneObject* o = engine().findWithTag("Manager")) manager = o->getComponent<ParkingManager>();
}

void Success::Continue() {
  showObject(loading, true);
  // The scene's level set-up reads the advanced index when it starts again.
  keys::add(engine().service<bp::Store>(), keys::levelId(vehicleType), 1);
  reloadScene(engine());
  if (AdManager* ad = ads()) ad->ShowInterstitial();
}

void Success::Retry() {
  keys::add(engine().service<bp::Store>(), keys::Environment, 1);
  // Undo the win's step to the next level, in each mode that was played this run.
  if (LevelCity::levelCity) addToLevelIndex(engine(), keys::Currentlevelcity, -1);
  if (LevelSelection::levelParking) addToLevelIndex(engine(), keys::Currentlevel, -1);
  showObject(loading, true);
  reloadScene(engine());
}

void Success::Exit() {
  showObject(loading, true);
  engine().scenes().load("MainMenu");
}

void Success::ActiveHelper() {
  if (ParkingManager* m = manager.get()) toggleShown(m->Helper);
}

/*
 * Opens level buttons from the saved progress and gives the derived grids two steps for a pick:
 * chooseLevel stores the level and raises the overlay, then playIn loads the scene.
 */
#include "game/frontend/level_grid.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void LevelGrid::start() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  if (bp::AudioSource* music = Mm.get()) {
    if (keys::get(store, keys::Sound) == 0) music->volume = 0;
    if (keys::get(store, keys::Sound) == 1) music->volume = 1;
  }
  const keys::IntKey& key = progressKey();
  // A first run reads 0, which becomes 1 so that level 1 is open.
  if (keys::get(store, key) == 0) keys::set(store, key, 1);
  if (TotalLevels.empty()) return;
  for (auto& b : TotalLevels)
    if (bp::Button* button = b.get()) button->setInteractable(false);
  if (keys::get(store, key) < 1) return;
  const size_t cap = static_cast<size_t>(buttonCap());
  // The break test comes after the opening, so progress 3 opens buttons 0, 1 and 2 and stops at i
  // = 2. The shortest of the two lists and the cap also ends the loop.
  for (size_t i = 0; i < TotalLevels.size() && i < LockImages.size() && i < cap; ++i) {
    if (bp::Button* button = TotalLevels[i].get()) button->setInteractable(true);
    showObject(LockImages[i], false);
    // The progress is read again each time round.
    if (static_cast<long>(i) + 1 >= keys::get(store, key)) break;
  }
}

void LevelGrid::chooseLevel(const keys::IntKey& key, int level) {
  if (bp::Store* store = engine().service<bp::Store>()) keys::set(store, key, level);
  showObject(LoadingPanel, true);
}

void LevelGrid::playIn(const std::string& scene) {
  if (!engine().scenes().exists(scene)) showObject(LoadingPanel, false);
  engine().scenes().load(scene);  // an unknown name is logged and changes nothing
}

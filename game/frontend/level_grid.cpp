#include "game/frontend/level_grid.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void LevelGrid::start() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  if (bp::AudioSource* music = Mm.get()) {
    if (store->getInt(keys::Sound) == 0) music->volume = 0;
    if (store->getInt(keys::Sound) == 1) music->volume = 1;
  }
  const std::string_view key = progressKey();
  if (store->getInt(key) == 0) store->setInt(key, 1);
  if (TotalLevels.empty()) return;
  for (auto& b : TotalLevels)
    if (bp::Button* button = b.get()) button->setInteractable(false);
  if (store->getInt(key) < 1) return;
  const size_t cap = static_cast<size_t>(buttonCap());
  for (size_t i = 0; i < TotalLevels.size() && i < LockImages.size() && i < cap; ++i) {
    if (bp::Button* button = TotalLevels[i].get()) button->setInteractable(true);
    showObject(LockImages[i], false);
    // The progress is read again each time round.
    if (static_cast<long>(i) + 1 >= store->getInt(key)) break;
  }
}

void LevelGrid::chooseLevel(std::string_view key, int level) {
  if (bp::Store* store = engine().service<bp::Store>()) store->setInt(key, level);
  showObject(LoadingPanel, true);
}

void LevelGrid::playIn(const std::string& scene) {
  if (!engine().scenes().exists(scene)) showObject(LoadingPanel, false);
  engine().scenes().load(scene);  // an unknown name is logged and changes nothing
}

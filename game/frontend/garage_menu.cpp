/*
 * Prepares the garage screen once at start and returns to the shop behind the loading overlay.
 */
#include "game/frontend/garage_menu.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/state/saved_keys.h"

void GarageMenu::start() {
  time().setTimeScale(1);
  bp::Store* store = engine().service<bp::Store>();
  // Sound on keeps the volume the source already has; any other value mutes it.
  if (bp::AudioSource* music = Mm.get()) music->volume = keys::get(store, keys::Sound) == keys::SoundOn ? music->volume : 0;
  setText(Coins, std::to_string(keys::get(store, keys::Coins)));
}

void GarageMenu::Back() {
  play(Tap);
  showObject(Loading, true);
  engine().scenes().load("CarSelection");
}

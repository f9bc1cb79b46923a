/*
 * Waits 0.03 s after start, then finds the object tagged "Helper" and hides it; ToggleHelper later
 * flips that same object.
 */
#include "game/level/game_manager.h"

#include "engine/core/engine.h"
#include "game/common/engine_links.h"
#include "game/level/level_links.h"

void GameManager::start() { startTask(hideArrow()); }

bp::Task GameManager::hideArrow() {
  co_await bp::WaitForSeconds{0.03f};
  helperArrow = findTaggedEvenHidden(engine(), "Helper");
  if (bp::SceneObject* arrow = helperArrow.get()) arrow->setActive(false);
}

void GameManager::ToggleHelper() { toggleShown(helperArrow); }

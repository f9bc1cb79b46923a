/*
 * Helpers over the engine's scenes and store that look up what they need on each call and keep
 * nothing between calls.
 */
#include "game/level/level_links.h"

#include <algorithm>

#include "engine/store/store.h"

bp::SceneObject* findTaggedEvenHidden(bp::Engine& engine, std::string_view tag) {
  // Objects already waiting for destruction are passed over; if several share the tag, the first
  // in the scene's list is returned.
  for (auto& o : engine.scene().objects())
    if (!o->destroyPending() && o->tag() == tag) return o.get();
  return nullptr;
}

std::string currentLevelName(bp::Engine& engine) {
  std::string name = engine.scenes().activeSceneName();
  bp::SceneObject* manager = engine.findWithTag("Manager");
  if (manager && manager->transform().parent()) name += "/" + manager->transform().parent()->gameObject().name();
  return name;
}

void reloadScene(bp::Engine& engine) {
  const std::string name = engine.scenes().activeSceneName();
  engine.scenes().load(name);
}

void addToLevelIndex(bp::Engine& engine, const keys::IntKey& key, int delta) {
  // With 0 stored, a delta of -1 gives max(0, -1) and leaves 0.
  if (bp::Store* store = engine.service<bp::Store>())
    keys::set(*store, key, std::max(0, saturatingAdd(keys::get(*store, key), delta)));
}

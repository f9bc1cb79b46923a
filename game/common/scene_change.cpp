/*
 * Passes scene loads and quitting on to the engine, checking the scene's name first so that the
 * overlay goes up only for one that exists.
 */
#include "game/common/scene_change.h"

#include "engine/platform/platform.h"
#include "game/common/engine_links.h"

bool loadSceneBehind(bp::Engine& engine, const bp::Ref<bp::SceneObject>& loading, const std::string& name) {
  if (!engine.scenes().exists(name)) {
    engine.scenes().load(name);  // logs "no scene named ..." and changes nothing
    return false;
  }
  showObject(loading, true);
  engine.scenes().load(name);
  return true;
}

void quitGame(bp::Engine& engine) {
  // Without a platform service the engine itself is asked to quit.
  if (auto* platform = engine.service<bp::Platform>())
    platform->quit();
  else
    engine.requestQuit();
}

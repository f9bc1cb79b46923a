/*
 * Sets the skybox listed for the level; without an entry or render settings the present sky stays.
 */
#include "game/level/gama_manager.h"

#include "engine/render/render_settings.h"
#include "game/state/saved_keys.h"

void GamaManager::applyLevelLook(int level) {
  const bp::AssetRef<bp::Material>* sky = itemAt(skybox, level);
  bp::RenderSettings* look = bp::RenderSettings::of(engine());
  if (sky && *sky && look) look->setSkybox(sky->ptr);
}

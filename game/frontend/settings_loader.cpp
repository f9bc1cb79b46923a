/*
 * Reads the saved switches once, at the start of the scene, and passes them to the audio source
 * and to two effects on the camera's object. Sound comes first, so it follows its setting even
 * where no camera is found.
 */
#include "game/frontend/settings_loader.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sun_shafts.h"
#include "engine/store/store.h"
#include "game/scenery/mobile_color_grading.h"
#include "game/state/saved_keys.h"

namespace {
// A camera without the effect gives null here and is simply skipped.
void enableEffect(bp::Component* effect, bool on) {
  if (effect) effect->setEnabled(on);
}
}  // namespace

void SettingsLoader::start() {
  const bp::Store* store = engine().service<bp::Store>();
  if (AmbiantSound) {
    if (keys::isYes(keys::get(store, keys::AmbientSound)))
      AmbiantSound->play();
    else
      AmbiantSound->stop();
  }
  if (!mainCamera) mainCamera = bp::Camera::main(engine());
  if (!mainCamera) {
    debugLog("SettingsLoader: no camera tagged MainCamera to switch the screen effects on");
    return;
  }
  const bp::SceneObject& cam = mainCamera->gameObject();
  enableEffect(cam.getComponent<MobileColorGrading>(), keys::isYes(keys::get(store, keys::ColorEffects)));
  enableEffect(cam.getComponent<bp::SunShafts>(), keys::isYes(keys::get(store, keys::SunShaft)));
}

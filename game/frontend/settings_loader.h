#pragma once
// Applies the saved switches when its scene starts: the ambient sound plays or stops, and the
// camera's colour-grading and sun-shafts effects are switched on or off as a whole.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"

class SettingsLoader : public bp::Component {
  BP_COMPONENT(SettingsLoader)
 public:
  bp::Ref<bp::AudioSource> AmbiantSound;
  bp::Ref<bp::Camera> mainCamera;  // empty: the camera tagged "MainCamera"

  void start() override;

  static void describe(bp::TypeBuilder& t) {
    t.field("AmbiantSound", &SettingsLoader::AmbiantSound).field("mainCamera", &SettingsLoader::mainCamera);
  }
};

#pragma once
// The sound of a drivable vehicle: a looping engine sound whose pitch follows the revs of the
// CarController on the same object, a crash sound on hard impacts (never in a garage), and the
// optional reverse alarm that the controller hands on to CarInput.

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {
class AudioSource;
}
class CarController;

class CarAudio : public bp::Component {
  BP_COMPONENT(CarAudio)
 public:
  bp::AssetRef<bp::AudioClip> EngineSound;
  bp::Ref<bp::AudioSource> reverseAlarm;
  float pitchMultiplier = 1;
  float PitchMin = 1;
  float PitchMax = 6;
  bp::Ref<bp::AudioSource> audioSource;  // the engine source, created at start
  bp::Ref<CarController> m_CarController;
  float crashVelocity = 10;  // m/s
  bp::Ref<bp::AudioSource> crashSound;
  bool isGarage = false;

  // Engine pitch for a revs value 0..1.
  float pitchFor(float revs) const;

  void awake() override;
  void start() override;
  void update() override;
  void onCollisionEnter(const bp::Collision& collision) override;

  static void describe(bp::TypeBuilder& t);
};

#include "game/vehicle/car_audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/vehicle/car_controller.h"

using namespace bp;

void CarAudio::describe(TypeBuilder& t) {
  t.field("EngineSound", &CarAudio::EngineSound)
      .field("reverseAlarm", &CarAudio::reverseAlarm)
      .field("pitchMultiplier", &CarAudio::pitchMultiplier)
      .field("PitchMin", &CarAudio::PitchMin)
      .field("PitchMax", &CarAudio::PitchMax)
      .field("crashVelocity", &CarAudio::crashVelocity)
      .field("crashSound", &CarAudio::crashSound)
      .field("isGarage", &CarAudio::isGarage);
}

float CarAudio::pitchFor(float revs) const {
  return std::min(PitchMax, PitchMin * (1.0f - revs) + PitchMax * revs) * pitchMultiplier;
}

// Known from the first moment: collisions reach this component even while the garage keeps it
// disabled, and a disabled component never starts.
void CarAudio::awake() { isGarage = engine().scenes().activeSceneName().find("Garage") != std::string::npos; }

void CarAudio::start() {
  m_CarController = gameObject().getComponent<CarController>();
  // Always a source of our own: taking an existing one would steal another sound's source.
  AudioSource& source = gameObject().addComponent<AudioSource>();
  source.clip = EngineSound;
  source.loop = true;
  source.play();
  audioSource = &source;
}

void CarAudio::update() {
  AudioSource* source = audioSource.get();
  CarController* car = m_CarController.get();
  if (source && car) source->pitch = pitchFor(car->Revs());
}

void CarAudio::onCollisionEnter(const Collision& collision) {
  AudioSource* crash = crashSound.get();
  if (!crash || isGarage || crash->isPlaying()) return;
  if (glm::length(collision.relativeVelocity) > crashVelocity) crash->play();
}

/*
 * Ties a scene component to one backend voice: awake takes the voice, play and stop drive it,
 * onDestroy gives it back. play sends the full parameters itself; later changes go out from Audio
 * at the end of the frame. Without a voice, play and stop just record the wanted state.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace bp {

float AudioSource::effectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::awake() {
  if (Audio* a = engine().service<Audio>()) voice_ = a->addSource(*this);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  Audio* a = engine().service<Audio>();
  if (!a || !voice_) return;
  VoiceParams p;
  p.gain = effectiveVolume();
  p.pitch = pitch;
  p.loop = loop;
  p.spatial = spatialBlend >= 0.5f;
  p.position = transform().position();
  a->backend().play(voice_, clip.ptr, p);
  // Whatever the backend took from play, the end of the frame hands it the values again.
  sentAny_ = false;
}

void AudioSource::stop() {
  playing_ = false;
  if (Audio* a = engine().service<Audio>(); a && voice_) a->backend().stop(voice_);
}

// The backend is asked when there is a voice, since playing_ stays true after a one-shot clip has
// run out.
bool AudioSource::isPlaying() const {
  if (Audio* a = engine().service<Audio>(); a && voice_) return a->backend().report(voice_).playing;
  return playing_;
}

void AudioSource::onDestroy() {
  // Called even with voice 0, so that Audio's list does not keep a pointer to a destroyed source.
  if (Audio* a = engine().service<Audio>()) a->removeSource(*this, voice_);
  voice_ = 0;
}

void AudioSource::describe(TypeBuilder& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
}

}  // namespace bp

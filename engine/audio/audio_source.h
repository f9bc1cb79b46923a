#pragma once
// A sound in the scene: a clip played at a volume and pitch, once or looping, as plain 2D sound
// (spatialBlend below 0.5) or from the object's position. With playOnAwake it starts whenever it
// is enabled with a clip; disabling or destroying it stops it. Sources can be added at run time:
//
//   auto& s = gameObject().addComponent<bp::AudioSource>();
//   s.clip = engineClip; s.loop = true; s.play();
//
// Changes to volume, pitch, loop and position reach the sound at the end of the frame.

#include <cstdint>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace bp {

class TypeBuilder;

class AudioSource : public Component {
  BP_COMPONENT(AudioSource)
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0 = 2D, 1 = 3D
  bool mute = false;

  void play();
  void stop();
  bool isPlaying() const;
  void setClip(AssetRef<AudioClip> c) { clip = std::move(c); }

  // --- Audio ---
  int voice() const { return voice_; }
  float effectiveVolume() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override { stop(); }
  void onDestroy() override;
  static void describe(TypeBuilder& t);

 private:
  friend class Audio;
  int voice_ = 0;
  bool playing_ = false;  // without an Audio subsystem: what play() and stop() said last
  // What the frame last handed the backend, and the transform stamp its position was read at:
  // unchanged parameters are not sent again.
  VoiceParams sent_;
  uint64_t sentStamp_ = 0;
  bool sentAny_ = false;
};

}  // namespace bp

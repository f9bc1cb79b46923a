#pragma once
// The sound of the game in the frame: the master volume, the sources, the listener. In the
// render step it hands every source's volume, pitch, loop and position to the backend, places the
// listener on the first active AudioListener, and lets the backend keep time. While the
// application is covered, sound stops advancing; time scale 0 does not stop it.

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/subsystem.h"

namespace bp {

class AudioSource;

class Audio : public Subsystem {
 public:
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio() override;

  // 0 silences every source, 1 is full volume; clamped to that range.
  float masterVolume() const { return master_; }
  void setMasterVolume(float v);

  AudioBackend& backend() { return *backend_; }

  // --- AudioSource ---
  int addSource(AudioSource& s);
  void removeSource(AudioSource& s, int voice);

  void afterLateUpdate(Engine& engine) override;
  void applicationPaused(Engine&, bool paused) override { backend_->setPaused(paused); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float master_ = 1;
};

}  // namespace bp

#pragma once
// What plays the sound. The SDL build uses OpenAL Soft; headless runs (and a machine without a
// sound device) use the null backend, which plays nothing but keeps time, so tests can read which
// sources play and with what pitch and volume.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bp {

struct AudioClip;
class Log;

struct VoiceParams {
  float gain = 1;   // the source's volume (the master volume is applied by the backend)
  float pitch = 1;
  bool loop = false;
  bool spatial = false;  // 3D: attenuated and panned by its position; else plain 2D
  Vec3 position{0, 0, 0};
};

// What a voice is doing, as the output hears it.
struct VoiceReport {
  bool playing = false;
  float gain = 0;   // source volume times master volume
  float pitch = 1;
  uint64_t clip = 0;    // AudioClip::id of the clip last started on it (0: none yet)
  uint32_t starts = 0;  // how many times a clip was started on it: a beeper's beeps
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  virtual int createVoice() = 0;  // a handle > 0
  virtual void destroyVoice(int voice) = 0;
  // Starts the clip from its beginning.
  virtual void play(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) = 0;
  virtual void stop(int voice) = 0;
  virtual void setParams(int voice, const VoiceParams& p) = 0;
  virtual VoiceReport report(int voice) const = 0;

  virtual void setMasterGain(float gain) = 0;
  virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  // Everything stops advancing while the application is covered.
  virtual void setPaused(bool paused) = 0;
  // Once a frame, with the real time that passed.
  virtual void update(float realSeconds) = 0;
  // A loopback backend mixes `frames` stereo frames into `out` (interleaved 16-bit) and returns
  // true; a backend that plays to a device returns false.
  virtual bool renderInto(std::vector<int16_t>& out, int frames) { return false; }
};

std::unique_ptr<AudioBackend> makeNullAudioBackend();
// OpenAL Soft on the default device; the null backend (and a log line) when there is none.
std::unique_ptr<AudioBackend> makeOpenAlAudioBackend(Log& log);
// OpenAL Soft mixing into memory (ALC_SOFT_loopback) instead of a device: the real mixer on a
// machine without a sound card, read back with renderInto. nullptr (and a log line) when the
// extension is missing.
std::unique_ptr<AudioBackend> makeOpenAlLoopbackBackend(Log& log, int sampleRate = 44100);

}  // namespace bp

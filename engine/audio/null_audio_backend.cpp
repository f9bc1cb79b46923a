// Plays nothing, keeps time: a voice plays for its clip's length divided by its pitch, or for
// ever when looping.

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace bp {

namespace {
// A voice here is a clock: play sets it to zero, update moves it on by pitch, and report reads its
// state. Calls with an unknown handle do nothing, and report then gives the defaults.
class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  int createVoice() override {
    voices_[next_] = {};
    return next_++;
  }
  void destroyVoice(int v) override { voices_.erase(v); }
  void play(int v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end() || !clip) return;
    // Restarts from zero even when already playing. The old starts count is read before the voice
    // is overwritten, so it goes on counting.
    it->second = Voice{p, clip->length(), 0, true, clip->id, it->second.starts + 1};
  }
  void stop(int v) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.playing = false;
  }
  void setParams(int v, const VoiceParams& p) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.params = p;
  }
  VoiceReport report(int v) const override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return {};
    const Voice& x = it->second;
    return {x.playing, x.playing ? x.params.gain * master_ : 0.0f, x.params.pitch, x.clip, x.starts};
  }
  void setMasterGain(float g) override { master_ = g; }
  void setListener(const Vec3&, const Vec3&, const Vec3&) override {}
  void setPaused(bool p) override { paused_ = p; }
  void update(float dt) override {
    if (paused_) return;
    for (auto& [_, v] : voices_) {
      if (!v.playing) continue;
      // At pitch 2 a one-second clip ends after half a second; a negative pitch holds the position
      // still.
      v.position += dt * std::max(0.0f, v.params.pitch);
      if (v.position >= v.length) {
        // A loop carries the overshoot over: 1.25 s into a 1 s clip becomes 0.25. An empty clip
        // stops even when looping, as fmod by zero gives NaN.
        if (v.params.loop && v.length > 0)
          v.position = std::fmod(v.position, v.length);
        else
          v.playing = false;
      }
    }
  }

 private:
  // play fills this by position, so the order of the fields matters.
  struct Voice {
    VoiceParams params;
    double length = 0;
    double position = 0;
    bool playing = false;
    uint64_t clip = 0;
    uint32_t starts = 0;
  };
  std::map<int, Voice> voices_;
  int next_ = 1;
  float master_ = 1;
  bool paused_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace bp

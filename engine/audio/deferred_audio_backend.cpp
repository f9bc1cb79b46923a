/*
 * Stands in front of a backend that another thread is still opening. It gives out its own voice
 * handles and maps them to the backend's once that is there. Until then the latest settings are
 * kept; ready() polls for the backend, while real() blocks for it and replays the kept settings
 * once. The maps have no lock, so calls must come from one thread.
 */
#include "engine/audio/deferred_audio_backend.h"

#include <map>
#include <optional>

#include "engine/core/log.h"

namespace bp {

namespace {

class DeferredAudioBackend : public AudioBackend {
 public:
  DeferredAudioBackend(Log& log, std::future<OpenedAudio> opening) : log_(log), opening_(std::move(opening)) {}

  const char* name() const override { return real().name(); }

  int createVoice() override {
    const int v = next_++;
    // Taking the backend here creates voices for the entries already in the map; v is not yet
    // among them, because the right side of an assignment runs first.
    voices_[v] = ready() ? real().createVoice() : 0;
    return v;
  }
  void destroyVoice(int v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    // 0 means there is no backend voice behind this handle, so dropping the entry is enough and
    // nothing waits.
    if (it->second) real().destroyVoice(it->second);
    voices_.erase(it);
    kept_.erase(v);
  }
  void play(int v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
    // voice() blocks until the backend is open, so a start is not queued like the settings are.
    if (const int r = voice(v)) real().play(r, clip, p);
  }
  void stop(int v) override {
    if (const int r = voice(v)) real().stop(r);
  }
  void setParams(int v, const VoiceParams& p) override {
    if (!ready()) {
      if (voices_.count(v)) kept_[v] = p;
      return;
    }
    if (const int r = voice(v)) real().setParams(r, p);
  }
  VoiceReport report(int v) const override {
    const int r = voice(v);
    return r ? real().report(r) : VoiceReport{};
  }
  void setMasterGain(float g) override {
    if (ready()) real().setMasterGain(g);
    else masterGain_ = g;
  }
  void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override {
    if (ready()) real().setListener(position, forward, up);
    else listener_ = {position, forward, up};
  }
  void setPaused(bool p) override {
    if (ready()) real().setPaused(p);
    else paused_ = p;
  }
  void update(float realSeconds) override { real().update(realSeconds); }
  bool renderInto(std::vector<int16_t>& out, int frames) override { return real().renderInto(out, frames); }

 private:
  struct Listener {
    Vec3 position, forward, up;
  };

  // Whether the backend is there (taken now if it has just arrived), without waiting.
  bool ready() const {
    // A zero wait only polls; once it reports ready, the get() in real() returns at once.
    if (!backend_ && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) real();
    return backend_ != nullptr;
  }
  // The backend, waited for; what was kept goes to it the first time.
  AudioBackend& real() const {
    if (backend_) return *backend_;
    OpenedAudio opened = opening_.get();
    for (const std::string& line : opened.log) log_.write(line);
    // A failed opening falls back to the null backend, so backend_ is set from here on and get()
    // is not called a second time.
    backend_ = opened.backend ? std::move(opened.backend) : makeNullAudioBackend();
    if (masterGain_) backend_->setMasterGain(*masterGain_);
    if (listener_) backend_->setListener(listener_->position, listener_->forward, listener_->up);
    if (paused_) backend_->setPaused(*paused_);
    for (auto& [v, r] : voices_) {
      // r refers into the map: the handle given out earlier now leads to the backend's own.
      r = backend_->createVoice();
      if (auto it = kept_.find(v); it != kept_.end()) backend_->setParams(r, it->second);
    }
    kept_.clear();
    return *backend_;
  }
  int voice(int v) const {
    real();
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second;
  }

  Log& log_;
  mutable std::future<OpenedAudio> opening_;
  mutable std::unique_ptr<AudioBackend> backend_;
  // Our voice handles and the backend's (0 until it is there).
  mutable std::map<int, int> voices_;
  mutable std::map<int, VoiceParams> kept_;
  std::optional<float> masterGain_;
  std::optional<Listener> listener_;
  std::optional<bool> paused_;
  int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeDeferredAudioBackend(Log& log, std::future<OpenedAudio> opening) {
  return std::make_unique<DeferredAudioBackend>(log, std::move(opening));
}

}  // namespace bp

#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace bp {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  backend_->setMasterGain(master_);
}

Audio::~Audio() = default;

void Audio::setMasterVolume(float v) {
  master_ = isFinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
  backend_->setMasterGain(master_);
}

int Audio::addSource(AudioSource& s) {
  sources_.push_back(&s);
  return backend_->createVoice();
}

void Audio::removeSource(AudioSource& s, int voice) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
  if (voice) backend_->destroyVoice(voice);
}

void Audio::afterLateUpdate(Engine& engine) {
  for (AudioSource* s : sources_) {
    if (!s->voice()) continue;
    // A backend keeps what it was given last (play() gives the same values as this would), so a
    // source whose values are all as sent last time needs no call; its position is only read
    // again once its transform moved.
    const uint64_t stamp = s->transform().changeStamp();
    VoiceParams p;
    p.gain = s->effectiveVolume();
    p.pitch = s->pitch;
    p.loop = s->loop;
    p.spatial = s->spatialBlend >= 0.5f;
    p.position = s->sentAny_ && stamp == s->sentStamp_ ? s->sent_.position : s->transform().position();
    if (s->sentAny_ && p.gain == s->sent_.gain && p.pitch == s->sent_.pitch && p.loop == s->sent_.loop &&
        p.spatial == s->sent_.spatial && p.position == s->sent_.position)
      continue;
    backend_->setParams(s->voice(), p);
    s->sent_ = p;
    s->sentStamp_ = stamp;
    s->sentAny_ = true;
  }
  const auto& listeners = engine.enabledOfType<AudioListener>();
  if (!listeners.empty()) {
    const Transform& t = listeners.front()->transform();
    backend_->setListener(t.position(), t.forward(), t.up());
  }
  backend_->update(engine.time().unscaledDeltaTime());
}

}  // namespace bp

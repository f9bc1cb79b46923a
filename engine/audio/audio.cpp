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
    VoiceParams p;
    p.gain = s->effectiveVolume();
    p.pitch = s->pitch;
    p.loop = s->loop;
    p.spatial = s->spatialBlend >= 0.5f;
    p.position = s->transform().position();
    backend_->setParams(s->voice(), p);
  }
  const auto& listeners = engine.enabledOfType<AudioListener>();
  if (!listeners.empty()) {
    const Transform& t = listeners.front()->transform();
    backend_->setListener(t.position(), t.forward(), t.up());
  }
  backend_->update(engine.time().unscaledDeltaTime());
}

}  // namespace bp

// OpenAL Soft: one AL source per voice, one AL buffer per clip (uploaded on first play and kept
// until shutdown; the game has a handful of clips).

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace bp {

namespace {
// The engine is left-handed (Z forward), OpenAL right-handed.
void alVec(ALenum param, ALuint source, const Vec3& v) { alSource3f(source, param, v.x, v.y, -v.z); }

// Owns the device and the context, which must already be current when this is built. voices_,
// params_ and started_ share the voice handle as key: the AL source, the values last set, and what
// report tells about starts. buffers_ is keyed by clip id instead.
class OpenAlAudioBackend : public AudioBackend {
 public:
  OpenAlAudioBackend(ALCdevice* d, ALCcontext* c, LPALCRENDERSAMPLESSOFT render = nullptr)
      : device_(d), context_(c), render_(render) {}
  ~OpenAlAudioBackend() override {
    // Sources go before buffers, since AL refuses to delete a buffer still attached to one. Both
    // need the context, so it is released and destroyed after them, and the device is closed last.
    for (auto& [_, s] : voices_) alDeleteSources(1, &s);
    for (auto& [_, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  const char* name() const override { return "openal"; }

  int createVoice() override {
    ALuint s = 0;
    alGenSources(1, &s);
    // On failure 0 comes back, which Audio takes as no voice; real handles start at 1.
    if (alGetError() != AL_NO_ERROR) return 0;
    voices_[next_] = s;
    return next_++;
  }
  void destroyVoice(int v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
    params_.erase(v);
    started_.erase(v);
  }
  void play(int v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end() || !clip || clip->samples.empty()) return;
    const ALuint buffer = bufferFor(*clip);
    if (!buffer) return;
    // AL rejects a new buffer on a source that is playing or paused, so it is stopped first. The
    // parameters are set before the start so that the clip does not begin at the old values.
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, static_cast<ALint>(buffer));
    setParams(v, p);
    alSourcePlay(it->second);
    Started& st = started_[v];
    st.clip = clip->id;
    ++st.starts;
  }
  void stop(int v) override {
    if (auto it = voices_.find(v); it != voices_.end()) alSourceStop(it->second);
  }
  void setParams(int v, const VoiceParams& p) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    const ALuint s = it->second;
    // Kept as given, before clamping: a pitch of 0 goes to AL as 0.01, since AL wants it above
    // zero, but report still says 0.
    params_[v] = p;
    alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A 2D sound sits at the origin relative to the listener, so moving the listener does not
    // change it.
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    alVec(AL_POSITION, s, p.spatial ? p.position : Vec3(0, 0, 0));
  }
  VoiceReport report(int v) const override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return {};
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A voice held by setPaused still counts as playing, so covering the application does not look
    // like the clip ending.
    const bool playing = state == AL_PLAYING || (state == AL_PAUSED && paused_);
    auto p = params_.find(v);
    const VoiceParams vp = p == params_.end() ? VoiceParams{} : p->second;
    auto st = started_.find(v);
    const Started started = st == started_.end() ? Started{} : st->second;
    return {playing, playing ? vp.gain * master_ : 0.0f, vp.pitch, started.clip, started.starts};
  }
  void setMasterGain(float g) override {
    master_ = g;
    alListenerf(AL_GAIN, std::max(0.0f, g));
  }
  void setListener(const Vec3& pos, const Vec3& fwd, const Vec3& up) override {
    alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
    // AL takes the forward vector and then the up vector, each with z turned round like the
    // position.
    const ALfloat ori[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, ori);
  }
  void setPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& [_, s] : voices_) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Voices that had already stopped are not paused, so on return the held ones go on from
      // where they were and finished ones stay silent.
      if (paused && state == AL_PLAYING) alSourcePause(s);
      if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
  }
  void update(float) override {}
  bool renderInto(std::vector<int16_t>& out, int frames) override {
    if (!render_ || frames <= 0) return false;
    // Two values a frame: 100 frames make 200.
    out.assign(static_cast<size_t>(frames) * 2, 0);
    render_(device_, out.data(), frames);
    return true;
  }

 private:
  // Keyed by clip id, so several voices share one upload. A failed upload is not stored, and the
  // next play tries again.
  ALuint bufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id); it != buffers_.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_[clip.id] = b;
    return b;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  // Null when playing to a real device, which makes renderInto return false.
  LPALCRENDERSAMPLESSOFT render_;
  std::map<int, ALuint> voices_;
  std::map<int, VoiceParams> params_;
  struct Started {
    uint64_t clip = 0;
    uint32_t starts = 0;
  };
  std::map<int, Started> started_;
  std::map<uint64_t, ALuint> buffers_;
  int next_ = 1;
  float master_ = 1;
  bool paused_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlLoopbackBackend(Log& log, int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log.write("audio: OpenAL has no loopback device");
    return nullptr;
  }
  // Extension functions are looked up at run time; a null pointer here leads to the failure below.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device || !render) {
    log.write("audio: cannot open an OpenAL loopback device");
    if (device) alcCloseDevice(device);
    return nullptr;
  }
  // Stereo 16-bit matches the room renderInto sets aside; the final 0 ends the list.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context must go before its device. On success the backend takes over both.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log.write("audio: cannot start OpenAL on a loopback device");
    return nullptr;
  }
  return std::make_unique<OpenAlAudioBackend>(device, context, render);
}

// Unlike the loopback maker, a failure here yields the null backend, so the game runs on in
// silence.
std::unique_ptr<AudioBackend> makeOpenAlAudioBackend(Log& log) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log.write("audio: no sound device; sound is off");
    return makeNullAudioBackend();
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log.write("audio: cannot start OpenAL on the sound device; sound is off");
    return makeNullAudioBackend();
  }
  return std::make_unique<OpenAlAudioBackend>(device, context);
}

}  // namespace bp

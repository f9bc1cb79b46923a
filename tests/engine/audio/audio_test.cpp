// Sources, master volume and clips on the null backend of headless runs.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// The samples are a constant level, not a wave, because these tests look only at length and
// playback state. The length is the sample count over the rate: tone(0.5) holds 4000 samples at
// 8000 Hz.
std::shared_ptr<AudioClip> tone(double seconds, int rate = 8000) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(static_cast<size_t>(seconds * rate), 1000);
  c->id = nextClipId();
  return c;
}

// The engine member must stay declared before audio, which is looked up from it during
// construction. GoogleTest builds a new fixture for each test, so volume, pause and time scale
// changes don't carry over.
struct AudioTest : ::testing::Test {
  std::unique_ptr<Engine> engine = makeEngine();
  Audio& audio = *engine->service<Audio>();
  // The clip's own name and its asset key are kept the same, and scene JSON refers to the clip by
  // that key. Call this before loadScene, so the clip is there when the source asks for it.
  AudioClip* put(const std::string& name, std::shared_ptr<AudioClip> c) {
    c->name = name;
    engine->assets().put<AudioClip>(name, c);
    return c.get();
  }
  // Asks the backend rather than the source, so the tests see what arrived at the voice.
  VoiceReport report(const AudioSource& s) { return audio.backend().report(s.voice()); }
};

TEST_F(AudioTest, SourceAddedAtRunTimePlaysStopsAndReportsPitchAndVolume) {
  loadScene(*engine, R"({"objects": [{"name": "Car"}]})");
  auto& s = engine->scene().findByPath("Car")->addComponent<AudioSource>();
  EXPECT_FALSE(s.isPlaying());  // playOnAwake, but no clip yet
  s.clip = {"engine", tone(1.0)};
  s.loop = true;
  s.play();
  EXPECT_TRUE(s.isPlaying());
  s.pitch = 2.5f;
  s.volume = 0.4f;
  // Twice the clip's length even at normal pitch, so only looping can keep it playing.
  step(*engine, 120);  // two seconds of a one-second loop
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(report(s).pitch, 2.5f);
  EXPECT_FLOAT_EQ(report(s).gain, 0.4f);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(report(s).gain, 0.0f);
}

// At pitch 2 the half-second clip lasts 0.25 s. Ten steps of 1/60 s reach 0.17 s, still inside it;
// twenty reach 0.33 s, past its end.
TEST_F(AudioTest, OneShotEndsAfterItsLengthOverItsPitch) {
  loadScene(*engine, R"({"objects": [{"name": "Crash"}]})");
  auto& s = engine->scene().findByPath("Crash")->addComponent<AudioSource>();
  s.clip = {"crash", tone(0.5)};
  s.pitch = 2;
  s.play();
  step(*engine, 10);  // 1/6 s of 1/4 s
  EXPECT_TRUE(s.isPlaying());
  step(*engine, 10);
  EXPECT_FALSE(s.isPlaying());
}

// The two sources differ in loop, volume and spatial blend, so the master volume is checked on
// both a flat and a spatial voice. Silencing must not stop them: they keep playing with a gain of
// 0.
TEST_F(AudioTest, MasterVolumeZeroSilencesEverySource) {
  put("sounds/a.wav", tone(2));
  loadScene(*engine, R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/a.wav", "loop": true, "volume": 0.8}]},
    {"name": "Alarm", "components": [{"type": "AudioSource", "clip": "sounds/a.wav", "spatialBlend": 1}]}]})");
  auto* music = engine->scene().findByPath("Music")->getComponent<AudioSource>();
  auto* alarm = engine->scene().findByPath("Alarm")->getComponent<AudioSource>();
  step(*engine);
  EXPECT_FLOAT_EQ(report(*music).gain, 0.8f);  // played on awake
  EXPECT_FLOAT_EQ(report(*alarm).gain, 1.0f);
  audio.setMasterVolume(0);
  step(*engine);
  for (auto* s : {music, alarm}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(report(*s).gain, 0.0f);
  }
  audio.setMasterVolume(7);  // clamped
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  // No step comes between the volume change and this check, so the new master volume has to reach
  // the backend at once.
  EXPECT_FLOAT_EQ(report(*music).gain, 0.8f);
}

// No step runs anywhere in this test: loading, hiding and showing must each take effect
// immediately. The five-second clip can't have ended by itself, so a stopped source is due to
// setActive.
TEST_F(AudioTest, HidingTheObjectStopsItsSourceAndShowingItPlaysOnAwakeAgain) {
  put("sounds/a.wav", tone(5));
  loadScene(*engine, R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/a.wav"}]}]})");
  SceneObject* o = engine->scene().findByPath("Music");
  auto* s = o->getComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  o->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  o->setActive(true);
  EXPECT_TRUE(s->isPlaying());
}

// Both halves run 60 steps, twice the clip's length. Under pushPause the clip must still be
// playing afterwards, which shows its position was held. With the time scale at 0 it must have
// ended, which shows that sound doesn't follow game time.
TEST_F(AudioTest, SoundGoesOnAtTimeScaleZeroAndHoldsWhileTheAppIsCovered) {
  loadScene(*engine, R"({"objects": [{"name": "Beep"}]})");
  auto& s = engine->scene().findByPath("Beep")->addComponent<AudioSource>();
  s.clip = {"beep", tone(0.5)};
  s.play();
  engine->pushPause();
  step(*engine, 60);
  EXPECT_TRUE(s.isPlaying());
  engine->popPause();
  engine->time().setTimeScale(0);
  step(*engine, 60);
  EXPECT_FALSE(s.isPlaying());
}

// The null backend, counting what the frame hands it.
class CountingBackend : public AudioBackend {
 public:
  const char* name() const override { return "counting"; }
  int createVoice() override { return inner_->createVoice(); }
  void destroyVoice(int v) override { inner_->destroyVoice(v); }
  void play(int v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
    // Recorded here as well as in setParams, so last is what the voice holds whichever call set
    // it. A play isn't counted in sends.
    last[v] = p;
    inner_->play(v, clip, p);
  }
  void stop(int v) override { inner_->stop(v); }
  void setParams(int v, const VoiceParams& p) override {
    ++sends;
    last[v] = p;
    inner_->setParams(v, p);
  }
  VoiceReport report(int v) const override { return inner_->report(v); }
  void setMasterGain(float g) override { inner_->setMasterGain(g); }
  void setListener(const Vec3& p, const Vec3& f, const Vec3& u) override { inner_->setListener(p, f, u); }
  void setPaused(bool p) override { inner_->setPaused(p); }
  void update(float dt) override { inner_->update(dt); }

  int sends = 0;
  std::map<int, VoiceParams> last;

 private:
  // Calls are forwarded to a real null backend, so voices, reports and playback time behave as in
  // other headless runs.
  std::unique_ptr<AudioBackend> inner_ = makeNullAudioBackend();
};

// After any change the backend holds the source's values as the frame would send them; a frame
// with no change sends nothing.
TEST(AudioParams, BackendHoldsEveryChangeAndQuietFramesSendNothing) {
  struct Case {
    const char* name;
    void (*change)(AudioSource&, SceneObject& parent);
  };
  const Case cases[] = {
      {"nothing", [](AudioSource&, SceneObject&) {}},
      {"volume", [](AudioSource& s, SceneObject&) { s.volume = 0.25f; }},
      {"pitch", [](AudioSource& s, SceneObject&) { s.pitch = 1.75f; }},
      {"loop", [](AudioSource& s, SceneObject&) { s.loop = false; }},
      {"spatial", [](AudioSource& s, SceneObject&) { s.spatialBlend = 0; }},
      {"mute", [](AudioSource& s, SceneObject&) { s.mute = true; }},
      {"moved", [](AudioSource& s, SceneObject&) { s.transform().setLocalPosition({1, 2, 3}); }},
      {"parent moved", [](AudioSource&, SceneObject& p) { p.transform().setPosition({-4, 0, 9}); }},
      {"parent turned", [](AudioSource&, SceneObject& p) { p.transform().rotate({0, 90, 0}); }},
      // Played with other values, then set back: the backend took the others from play.
      {"played between", [](AudioSource& s, SceneObject&) {
         // After play the backend holds a gain of 0.1 while the source is back at 0.8. The next
         // frame must compare with what play sent; compared with the previous frame's 0.8 it would
         // see no change and send nothing.
         const float v = s.volume;
         s.volume = 0.1f;
         s.play();
         s.volume = v;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineConfig config;
    config.echoLog = false;
    Engine engine(config);
    // The Audio subsystem takes ownership through the unique_ptr below; this reference only
    // observes and is valid while this case's engine lives.
    auto& backend = *new CountingBackend;
    engine.addSubsystem(std::make_unique<Audio>(std::unique_ptr<AudioBackend>(&backend)));
    // Types and clip must be registered before loadScene, which creates the source from them.
    registerAudioTypes(engine.types(), engine.assets());
    auto clip = tone(2);
    clip->name = "sounds/hum.wav";
    engine.assets().put<AudioClip>(clip->name, clip);
    loadScene(engine, R"({"objects": [{"name": "Car", "position": [5, 0, 0], "children": [
        {"name": "Hum", "position": [0, 1, 2], "components": [
          {"type": "AudioSource", "clip": "sounds/hum.wav", "loop": true, "volume": 0.8, "pitch": 1.1, "spatialBlend": 1}]}]}]})");
    SceneObject& car = *engine.scene().findByPath("Car");
    auto& s = *engine.scene().findByPath("Car/Hum")->getComponent<AudioSource>();
    step(engine, 2);
    // The steps before this absorb any sends from start-up, so the quiet frame that follows gives
    // a true baseline of zero.
    backend.sends = 0;
    step(engine);
    EXPECT_EQ(backend.sends, 0);
    c.change(s, car);
    step(engine);
    const VoiceParams& p = backend.last[s.voice()];
    EXPECT_EQ(p.gain, s.effectiveVolume());
    EXPECT_EQ(p.pitch, s.pitch);
    EXPECT_EQ(p.loop, s.loop);
    EXPECT_EQ(p.spatial, s.spatialBlend >= 0.5f);
    // This is the world position. It starts at (5, 1, 2), and moving the parent to (-4, 0, 9)
    // makes it (-4, 1, 11) although the source's local position never changed.
    EXPECT_EQ(p.position, s.transform().position());
    // A second quiet frame shows the change was sent once and not repeated.
    backend.sends = 0;
    step(engine);
    EXPECT_EQ(backend.sends, 0);
  }
}

TEST(Wav, EncodeDecodeRoundTrip) {
  AudioClip c;
  c.sampleRate = 22050;
  c.channels = 2;
  // Includes both ends of the 16-bit range, where a sign or scaling slip would show. Six
  // interleaved stereo samples make three frames, hence the length of 3 / 22050 s.
  c.samples = {0, 1, -1, 32767, -32768, 1234};
  std::string err;
  auto d = decodeWav(encodeWav(c), err);
  ASSERT_TRUE(d) << err;
  EXPECT_EQ(d->sampleRate, 22050);
  EXPECT_EQ(d->channels, 2);
  EXPECT_EQ(d->samples, c.samples);
  EXPECT_NEAR(d->length(), 3.0 / 22050, 1e-9);
}

TEST(Wav, BadFilesAreRefusedWithAReason) {
  AudioClip c;
  c.samples = {1, 2, 3, 4};
  const std::string good = encodeWav(c);
  // The RIFF header takes 12 bytes and the fmt chunk 24, so 36 bytes end just before the data
  // chunk.
  std::string noData = good.substr(0, 36);
  std::string badChannels = good;
  // Low byte of the channel count.
  badChannels[22] = 9;
  std::string hugeFmt = good;
  // Low two bytes of the fmt chunk's size, which becomes 65535, far more than the file holds.
  hugeFmt[16] = '\xff';
  hugeFmt[17] = '\xff';
  struct Case { std::string bytes; const char* error; };
  for (const Case& k : {Case{"", "not a WAV file"}, Case{"RIFF....WAVX", "not a WAV file"},
                        Case{noData, "no data chunk"},
                        Case{badChannels, "unsupported channels or sample rate (9, 44100)"},
                        Case{hugeFmt, "chunk 'fmt ' runs past the end of the file"}}) {
    std::string err;
    EXPECT_FALSE(decodeWav(k.bytes, err));
    EXPECT_EQ(err, k.error);
  }
  // A data chunk cut short keeps what is there.
  std::string err;
  // Two bytes are one 16-bit sample, so three of the four remain.
  auto cut = decodeWav(good.substr(0, good.size() - 2), err);
  ASSERT_TRUE(cut) << err;
  EXPECT_EQ(cut->samples.size(), 3u);
}

// A missing asset still yields a non-null clip, marked as fallback, so the source has something to
// play; the log line carries the reason.
TEST_F(AudioTest, MissingClipLogsAndPlaysSilence) {
  loadScene(*engine, R"({"objects": [{"name": "M", "components": [{"type": "AudioSource", "clip": "sounds/none.wav"}]}]})");
  auto* s = engine->scene().findByPath("M")->getComponent<AudioSource>();
  ASSERT_TRUE(s->clip);
  EXPECT_TRUE(s->clip->fallback);
  EXPECT_TRUE(engine->log().contains("audio: cannot load clip 'sounds/none.wav': no asset named 'sounds/none.wav'; playing silence instead"));
}

// A failed load also returns a clip, so the fallback flag, not the pointer, tells whether the real
// sound was found.
TEST_F(AudioTest, GeneratedSoundsLoad) {
  for (const char* n : {"engine_loop", "crash", "obstacle_alarm", "reverse_beeper", "car_alarm", "button_tap",
                        "win_jingle", "loss", "ambient_loop", "menu_music_loop"}) {
    auto c = engine->assets().load<AudioClip>(std::string("sounds/") + n + ".wav");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->fallback) << n;
    EXPECT_GT(c->length(), 0.05) << n;
  }
}

}  // namespace
}  // namespace bp::test

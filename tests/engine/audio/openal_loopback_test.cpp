// The OpenAL Soft backend on a loopback device: the real mixer, with no sound card, read back.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace bp {
namespace {

// Both the sample rate of the test clips and the rate the loopback device is opened with, so kRate
// / 10 frames always means 0.1 s of sound.
constexpr int kRate = 44100;

// Peaks at 12000, well below the 16-bit limit of 32767. The looped clips hold whole cycles (441 Hz
// for 1 s, and 300 Hz for 0.2 s, which is 60 cycles), so the wave runs on smoothly where it
// repeats.
std::shared_ptr<AudioClip> sine(double hz, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = kRate;
  const size_t n = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < n; ++i)
    c->samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * i / kRate)));
  c->id = nextClipId();
  return c;
}

struct Heard {
  double rms = 0;
  int crossings = 0;  // upward zero crossings of the left channel
};

// Rendering is what moves the mixer on, so successive calls hear successive stretches of sound.
// The output is interleaved in pairs and index 2 * i picks the left sample of frame i. The frame
// count must be above zero because the sum is divided by it.
Heard listen(AudioBackend& b, int frames) {
  std::vector<int16_t> out;
  EXPECT_TRUE(b.renderInto(out, frames));
  Heard h;
  double sum = 0;
  for (int i = 0; i < frames; ++i) {
    const int16_t l = out[2 * i];
    sum += double(l) * l;
    if (i > 0 && out[2 * (i - 1)] < 0 && l >= 0) ++h.crossings;
  }
  h.rms = std::sqrt(sum / frames);
  return h;
}

class OpenAlLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setEcho(false);
    backend = makeOpenAlLoopbackBackend(log, kRate);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a null
    // backend.
    ASSERT_NE(backend, nullptr) << "OpenAL Soft's loopback device is missing: " << (log.lines().empty() ? "" : log.lines().back());
    voice = backend->createVoice();
    ASSERT_GT(voice, 0);
  }
  Log log;
  std::unique_ptr<AudioBackend> backend;
  int voice = 0;
};

TEST_F(OpenAlLoopback, PlaysAtItsVolumeAndPitchAndMasterZeroSilences) {
  VoiceParams p;
  p.loop = true;
  backend->play(voice, sine(441, 1.0), p);
  listen(*backend, 2048);  // let the mixer settle
  const Heard full = listen(*backend, kRate / 10);
  EXPECT_TRUE(backend->report(voice).playing);
  EXPECT_GT(full.rms, 2000);
  EXPECT_NEAR(full.crossings, 44, 2);  // 441 Hz over 0.1 s

  p.gain = 0.5f;
  backend->setParams(voice, p);
  listen(*backend, 2048);
  const Heard half = listen(*backend, kRate / 10);
  // Comparing two measured levels cancels whatever scaling the mixer applies of its own.
  EXPECT_NEAR(half.rms / full.rms, 0.5, 0.08);

  p.gain = 1;
  p.pitch = 2;
  backend->setParams(voice, p);
  listen(*backend, 2048);
  // Pitch 2 turns 441 Hz into 882 Hz, which gives about 88 upward crossings in 0.1 s.
  EXPECT_NEAR(listen(*backend, kRate / 10).crossings, 88, 3);
  EXPECT_FLOAT_EQ(backend->report(voice).pitch, 2.0f);

  backend->setMasterGain(0);
  listen(*backend, 2048);
  EXPECT_LT(listen(*backend, kRate / 10).rms, 50);
  EXPECT_EQ(backend->report(voice).gain, 0.0f);
}

TEST_F(OpenAlLoopback, AClipEndsByItselfAndStopAndPauseSilence) {
  backend->play(voice, sine(300, 0.1), VoiceParams{});
  EXPECT_TRUE(backend->report(voice).playing);
  // Renders 0.2 s, twice the length of the 0.1 s clip.
  listen(*backend, kRate / 5);
  EXPECT_FALSE(backend->report(voice).playing);  // the mixer reached its end

  VoiceParams loop;
  // Without the loop the 8820-frame clip would run out during the listens that follow the pause
  // (2048 + 4410 + 2048 + 4410 = 12916 frames), and the voice would stop playing even without the
  // call to stop.
  loop.loop = true;
  backend->play(voice, sine(300, 0.2), loop);
  backend->setPaused(true);
  listen(*backend, 2048);
  EXPECT_LT(listen(*backend, kRate / 10).rms, 50);
  EXPECT_TRUE(backend->report(voice).playing) << "a pause keeps its place";
  backend->setPaused(false);
  listen(*backend, 2048);
  EXPECT_GT(listen(*backend, kRate / 10).rms, 2000);
  backend->stop(voice);
  listen(*backend, 2048);
  EXPECT_LT(listen(*backend, kRate / 10).rms, 50);
  EXPECT_FALSE(backend->report(voice).playing);
}

}  // namespace
}  // namespace bp

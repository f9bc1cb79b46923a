// The sound device opened on another thread: what the game asks of it before it is there is kept
// and reaches it, a call that needs sound waits for it, and what the opening thread would have
// logged goes to the game's log.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/deferred_audio_backend.h"
#include "engine/core/log.h"

namespace bp {
namespace {

std::shared_ptr<AudioClip> clip(double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 8000;
  c->samples.assign(static_cast<size_t>(seconds * 8000), 0);
  c->id = nextClipId();
  return c;
}

OpenedAudio opened(std::vector<std::string> log = {}) { return {makeNullAudioBackend(), std::move(log)}; }

class DeferredAudio : public ::testing::Test {
 protected:
  void SetUp() override { log.setEcho(false); }
  Log log;
  std::promise<OpenedAudio> opening;
};

TEST_F(DeferredAudio, WhatIsAskedBeforeTheDeviceIsThereReachesIt) {
  auto backend = makeDeferredAudioBackend(log, opening.get_future());
  backend->setMasterGain(0.5f);
  const int kept = backend->createVoice();
  const int dropped = backend->createVoice();
  backend->destroyVoice(dropped);
  VoiceParams loud;
  loud.gain = 0.8f;
  loud.loop = true;
  backend->setParams(kept, loud);
  backend->setPaused(true);

  opening.set_value(opened());
  backend->play(kept, clip(1.0), loud);
  VoiceReport r = backend->report(kept);
  EXPECT_TRUE(r.playing);
  EXPECT_FLOAT_EQ(r.gain, 0.8f * 0.5f);  // the master gain set before it was there
  EXPECT_EQ(r.starts, 1u);
  EXPECT_FALSE(backend->report(dropped).playing);
  // Paused before it was there: time does not move the looping voice on, nor end a short one.
  const int shortVoice = backend->createVoice();
  backend->play(shortVoice, clip(0.1), VoiceParams{});
  backend->update(1.0f);
  EXPECT_TRUE(backend->report(shortVoice).playing);
  backend->setPaused(false);
  backend->update(1.0f);
  EXPECT_FALSE(backend->report(shortVoice).playing);
  EXPECT_TRUE(backend->report(kept).playing);
}

TEST_F(DeferredAudio, ACallThatNeedsSoundWaitsForTheDevice) {
  auto backend = makeDeferredAudioBackend(log, opening.get_future());
  const int v = backend->createVoice();
  std::thread device([this] { opening.set_value(opened()); });
  backend->play(v, clip(1.0), VoiceParams{});  // waits for the thread above
  EXPECT_TRUE(backend->report(v).playing);
  EXPECT_STREQ(backend->name(), "null");
  device.join();
}

TEST_F(DeferredAudio, TheOpeningThreadsLinesGoToTheGamesLogWhenTheDeviceIsTaken) {
  auto backend = makeDeferredAudioBackend(log, opening.get_future());
  backend->createVoice();
  EXPECT_FALSE(log.contains("no sound device"));
  opening.set_value(opened({"audio: no sound device; sound is off"}));
  backend->update(0.0f);
  EXPECT_EQ(log.count("audio: no sound device; sound is off"), 1);
  backend->update(0.0f);
  EXPECT_EQ(log.count("audio: no sound device; sound is off"), 1);
}

TEST_F(DeferredAudio, ANullOpeningPlaysNothingButKeepsWorking) {
  auto backend = makeDeferredAudioBackend(log, opening.get_future());
  opening.set_value(OpenedAudio{});
  const int v = backend->createVoice();
  backend->play(v, clip(1.0), VoiceParams{});
  EXPECT_TRUE(backend->report(v).playing);  // the null backend stands in and keeps time
}

}  // namespace
}  // namespace bp

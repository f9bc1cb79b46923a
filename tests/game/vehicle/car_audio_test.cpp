// Engine pitch and the crash sound.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/vehicle/car_audio.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

TEST(CarAudio, PitchRunsFromMinToMaxWithTheRevs) {
  // The defaults: 1 at zero revs, 6 at full revs, times 1.
  CarAudio d;
  EXPECT_FLOAT_EQ(d.pitchFor(0), 1.0f);
  // The pitch is a straight blend of the two ends: 1 x 0.5 + 6 x 0.5 = 3.5.
  EXPECT_FLOAT_EQ(d.pitchFor(0.5f), 3.5f);
  EXPECT_FLOAT_EQ(d.pitchFor(1), 6.0f);
  CarAudio a;
  a.PitchMin = 0.8f;
  a.PitchMax = 2.5f;
  a.pitchMultiplier = 1.5f;
  EXPECT_FLOAT_EQ(a.pitchFor(0), 0.8f * 1.5f);
  EXPECT_FLOAT_EQ(a.pitchFor(1), 2.5f * 1.5f);
  // Each end contributes half, 0.4 and 1.25, and the multiplier applies to their sum: 1.65 x 1.5 =
  // 2.475.
  EXPECT_FLOAT_EQ(a.pitchFor(0.5f), (0.4f + 1.25f) * 1.5f);
}

TEST(CarAudio, EngineSourceLoopsAndFollowsTheRevs) {
  Drive d;
  d.load(driveScene("TestCar"));
  d.settle(0.2f);
  d.drive(1.5f, 0, 1, 0, 0);
  CarAudio* a = d.vehicle->getComponent<CarAudio>();
  AudioSource* s = a->audioSource.get();
  ASSERT_NE(s, nullptr);
  // Engine and crash need sources of their own, or a crash would cut into the engine loop.
  EXPECT_NE(s, a->crashSound.get());
  EXPECT_TRUE(s->loop);
  EXPECT_TRUE(s->isPlaying());
  // With zero revs the formula below would give the minimum pitch and prove little.
  EXPECT_GT(d.car->Revs(), 0);
  // min(PitchMax, PitchMin (1 - revs) + PitchMax revs) x pitchMultiplier, with the scene's values.
  const float r = d.car->Revs();
  EXPECT_FLOAT_EQ(s->pitch, std::min(a->PitchMax, a->PitchMin * (1 - r) + a->PitchMax * r) * a->pitchMultiplier);
}

namespace {
// Fills in nothing but the relative velocity, so the tests can call the collision handler directly
// without staging a real impact.
Collision hit(float speed) {
  Collision c;
  c.relativeVelocity = Vec3(0, 0, speed);
  return c;
}
}  // namespace

TEST(CarAudio, CrashPlaysAboveCrashVelocityAndIsNotRestarted) {
  Drive d;
  d.load(driveScene("TestCar"));
  d.settle(0.1f);
  CarAudio* a = d.vehicle->getComponent<CarAudio>();
  AudioSource* crash = a->crashSound.get();
  const double length = crash->clip->length();
  // The clip must be long enough for the fractions of its length below to span several frames.
  ASSERT_GT(length, 0.2);

  // 9.5 stays silent and 12 plays, so the scene's threshold lies between them.
  a->onCollisionEnter(hit(9.5f));
  d.engine->frame(1.0 / 60.0);
  EXPECT_FALSE(crash->isPlaying());

  a->onCollisionEnter(hit(12));
  d.engine->frame(1.0 / 60.0);
  EXPECT_TRUE(crash->isPlaying());
  bp::test::step(*d.engine, static_cast<int>(length * 0.6 * 60));
  a->onCollisionEnter(hit(15));  // still playing: ignored, so it ends on time
  // By now 0.6 + 0.5 = 1.1 clip lengths have passed since the first hit. Had the second hit
  // restarted the clip, about half of it would still be left to play.
  bp::test::step(*d.engine, static_cast<int>(length * 0.5 * 60) + 3);
  EXPECT_FALSE(crash->isPlaying());
}

TEST(CarAudio, NoCrashSoundInAGarage) {
  Drive d;
  d.load(driveScene("TestCar"), "Garage_Paint");
  d.settle(0.1f);
  CarAudio* a = d.vehicle->getComponent<CarAudio>();
  EXPECT_TRUE(a->isGarage);
  // Well above the speed that triggers the sound in a driving scene, so the garage is what keeps
  // it quiet.
  a->onCollisionEnter(hit(30));
  d.engine->frame(1.0 / 60.0);
  EXPECT_FALSE(a->crashSound->isPlaying());
}

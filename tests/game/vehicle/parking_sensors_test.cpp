// Parking sensors: the gaps they see, the beeps the audio backend plays as a car backs onto a
// wall, the tones of the two bumpers, and when they rest.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/parking_sensors.h"
#include "tests/game/vehicle/vehicle_fixture.h"

using namespace bp;
using vehicle_test::Drive;
using vehicle_test::driveScene;

namespace {

// A wall across the road `behind` metres behind the car's origin, a trigger volume between them
// (which the sensors must look through) and the sensors.
std::string wallScene(float behind, const std::string& sensorFields = "") {
  const std::string wallZ = std::to_string(-behind - 0.25f);
  return driveScene("Car0", "",
                    R"(, {"name": "Wall", "position": [0, 1, )" + wallZ + R"(],
                         "components": [{"type": "BoxCollider", "size": [8, 2, 0.5]}]},
                       {"name": "Volume", "position": [0, 1, -3.5],
                         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 1]}]},
                       {"name": "Sensors", "components": [{"type": "ParkingSensors")" +
                        sensorFields + "}]}");
}

struct SensorDrive : Drive {
  ParkingSensors* sensors() { return engine->find("Sensors")->getComponent<ParkingSensors>(); }
  VoiceReport voice(ParkingSensors::Bumper b) {
    return engine->service<Audio>()->backend().report(sensors()->source(b)->voice());
  }
  float rearOfCar() { return vehicle->transform().position().z - 1.95f; }
};

// Frequency of a clip from its zero crossings.
float toneOf(const AudioClip& c) {
  int crossings = 0;
  for (size_t i = 1; i < c.samples.size(); ++i)
    if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++crossings;
  return static_cast<float>(crossings) / 2.0f / static_cast<float>(c.length());
}

}  // namespace

TEST(ParkingSensors, IntervalShrinksWithTheGapAndHoldsUnderThirtyCentimetres) {
  ParkingSensors s;
  EXPECT_EQ(s.beepInterval(2.5f), ParkingSensors::kClear);
  EXPECT_EQ(s.beepInterval(std::nanf("")), ParkingSensors::kClear);
  EXPECT_EQ(s.beepInterval(0.29f), 0.0f);
  EXPECT_EQ(s.beepInterval(0.0f), 0.0f);
  float last = ParkingSensors::kClear;
  for (float g = 1.99f; g > 0.31f; g -= 0.05f) {
    const float i = s.beepInterval(g);
    EXPECT_GT(i, 0.0f) << g;
    EXPECT_LT(i, last) << g;
    last = i;
  }
  struct Case {
    float gap;
    ParkingSensors::Zone zone;
  };
  for (const Case& c : {Case{3.0f, ParkingSensors::Zone::Clear}, Case{1.5f, ParkingSensors::Zone::Green},
                        Case{0.8f, ParkingSensors::Zone::Amber}, Case{0.2f, ParkingSensors::Zone::Red}})
    EXPECT_EQ(s.zoneOf(c.gap), c.zone) << c.gap;
}

TEST(ParkingSensors, SeeTheWallBehindThroughTriggersAndNotThemselves) {
  SensorDrive d;
  d.load(wallScene(4.0f));
  d.settle(0.5f);
  ParkingSensors* s = d.sensors();
  ASSERT_TRUE(s->sensing());
  // The car is 3.9 m long about its origin: its tail 1.95 m behind it, 2.05 m from the wall,
  // just out of range; then 1.25 m, seen by the two middle zones, which look straight back.
  EXPECT_EQ(s->nearest(ParkingSensors::Rear), ParkingSensors::kClear) << "beyond the 2 m range";
  d.load(wallScene(3.2f));
  d.settle(0.5f);
  s = d.sensors();
  for (int zone : {1, 2}) EXPECT_NEAR(s->gap(ParkingSensors::Rear, zone), 3.2f - 1.95f, 0.08f) << zone;
  for (int zone = 0; zone < ParkingSensors::kZones; ++zone)
    EXPECT_EQ(s->gap(ParkingSensors::Front, zone), ParkingSensors::kClear) << "nothing ahead, zone " << zone;
}

TEST(ParkingSensors, BeepFasterAndFasterBackingOntoAWallThenHoldTheTone) {
  SensorDrive d;
  d.load(wallScene(3.9f));
  d.settle(0.5f);
  std::vector<double> beeps;  // game time of each rear beep while beeping, not holding
  uint32_t lastStarts = d.voice(ParkingSensors::Rear).starts;
  bool held = false;
  int heldFrames = 0, frames = 0;
  double t = 0;
  const double dt = 1.0 / 60.0;
  for (; frames < 60 * 30 && d.sensors()->nearest(ParkingSensors::Rear) > 0.12f; ++frames) {
    // Backing at a slow walking pace (about 0.5 m/s).
    const float back = -glm::dot(d.body().velocity(), d.vehicle->transform().forward());
    d.car->Move(0, 0, back < 0.5f ? -1.0f : 0.0f, 0);
    d.engine->frame(dt);
    t += dt;
    const VoiceReport rear = d.voice(ParkingSensors::Rear);
    const float gap = d.sensors()->nearest(ParkingSensors::Rear);
    if (rear.starts != lastStarts && gap > ParkingSensors::kContinuous) beeps.push_back(t);
    lastStarts = rear.starts;
    if (gap < ParkingSensors::kContinuous - 0.02f) {
      held = true;
      ++heldFrames;
      EXPECT_TRUE(rear.playing) << "the held tone at " << gap << " m";
    }
    EXPECT_FALSE(d.voice(ParkingSensors::Front).playing) << "the front has nothing near";
  }
  ASSERT_TRUE(held) << "never came within 30 cm";
  EXPECT_GT(heldFrames, 3);
  ASSERT_GE(beeps.size(), 6u);
  // Each gap between beeps is no longer than the one before (a frame's rounding aside), and the
  // last ones are much quicker than the first.
  for (size_t i = 2; i < beeps.size(); ++i)
    EXPECT_LE(beeps[i] - beeps[i - 1], beeps[i - 1] - beeps[i - 2] + dt + 1e-6) << "beep " << i;
  EXPECT_LT(beeps.back() - beeps[beeps.size() - 2], 0.5 * (beeps[1] - beeps[0]));
}

TEST(ParkingSensors, FrontAndRearBeepInDifferentTones) {
  SensorDrive d;
  // A wall ahead as well as behind.
  d.load(driveScene("Car0", "",
                    R"(, {"name": "Ahead", "position": [0, 1, 3.0], "components": [{"type": "BoxCollider", "size": [8, 2, 0.5]}]},
                       {"name": "Behind", "position": [0, 1, -3.0], "components": [{"type": "BoxCollider", "size": [8, 2, 0.5]}]},
                       {"name": "Sensors", "components": [{"type": "ParkingSensors"}]})"));
  d.settle(0.3f);
  auto heard = [&](ParkingSensors::Bumper b, float foot, float accel) {
    d.drive(0.3f, 0, accel, foot, 0);
    d.drive(0.7f, 0, 0, 0, 1);
    return d.voice(b);
  };
  const VoiceReport rear = heard(ParkingSensors::Rear, -1, 0);
  const VoiceReport front = heard(ParkingSensors::Front, 0, 1);
  ASSERT_GT(rear.starts, 0u);
  ASSERT_GT(front.starts, 0u);
  ParkingSensors* s = d.sensors();
  ASSERT_TRUE(s->source(ParkingSensors::Front)->clip && s->source(ParkingSensors::Rear)->clip);
  EXPECT_EQ(front.clip, s->source(ParkingSensors::Front)->clip->id);
  EXPECT_EQ(rear.clip, s->source(ParkingSensors::Rear)->clip->id);
  const float fFront = toneOf(*s->source(ParkingSensors::Front)->clip);
  const float fRear = toneOf(*s->source(ParkingSensors::Rear)->clip);
  EXPECT_GT(fFront, fRear * 1.2f) << "front " << fFront << " Hz, rear " << fRear << " Hz";
  EXPECT_GT(fRear, 500.0f);
}

TEST(ParkingSensors, RestWhenSwitchedOffPausedOrFast) {
  struct Case {
    const char* name;
    int stored;       // -1: absent
    float timeScale;
    bool sensing;
  };
  for (const Case& c : {Case{"absent means on", -1, 1, true}, Case{"on", keys::Yes, 1, true},
                        Case{"off", keys::No, 1, false}, Case{"paused", -1, 0, false}}) {
    SensorDrive d;
    if (c.stored >= 0) d.engine->service<Store>()->setInt(keys::ParkingSensors.name, c.stored);
    d.load(wallScene(2.5f));
    d.settle(0.3f);
    d.engine->time().setTimeScale(c.timeScale);
    d.settle(0.3f);
    EXPECT_EQ(d.sensors()->sensing(), c.sensing) << c.name;
    EXPECT_EQ(d.voice(ParkingSensors::Rear).playing, false) << c.name << ": parked, geared forward";
    if (!c.sensing) {
      for (int zone = 0; zone < ParkingSensors::kZones; ++zone)
        EXPECT_EQ(d.sensors()->gap(ParkingSensors::Rear, zone), ParkingSensors::kClear) << c.name;
    }
  }
  // Fast: above 15 km/h nothing beeps, however near the wall ahead.
  SensorDrive d;
  d.load(driveScene("Car0", "", R"(, {"name": "Sensors", "components": [{"type": "ParkingSensors"}]})"));
  d.drive(4.0f, 0, 1, 0, 0);
  ASSERT_GT(d.speedKph(), 16.0f);
  EXPECT_FALSE(d.sensors()->sensing());
}

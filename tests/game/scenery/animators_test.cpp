/*
 * Loads small scenes into a new engine, steps them with chosen frame lengths and checks scenery
 * driven by time: a scrolling image offset, two lights taking turns, and an object that removes
 * itself. Each component is also checked with the time scale at 0, where frames go on but game
 * time does not. What counts is frames multiplied by frame length, not frames alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "game/scenery/parallax.h"
#include "game/scenery/red_blue.h"
#include "game/scenery/timed_object_detroyer.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

TEST(ParallaxTest, OffsetRunsWithGameTimeWhateverTheFrameRate) {
  for (double dt : {1.0 / 60.0, 1.0 / 15.0}) {
    auto engine = makeEngine();
    loadScene(*engine, R"({"objects": [{"name": "Skyline",
      "components": [{"type": "UiImage"}, {"type": "Parallax", "start": 0.25}]}]})");
    SceneObject* skyline = engine->scene().find("Skyline");
    // Both rates cover 2 s, in 120 or 30 frames; rounding keeps a quotient just under a whole
    // number from losing a frame.
    step(*engine, static_cast<int>(std::lround(2.0 / dt)), dt);
    const auto* p = skyline->getComponent<Parallax>();
    const float t = engine->time().time();
    EXPECT_NEAR(t, 2.0f, 1e-3f);
    // Uses the engine's own clock, so its rounding doesn't upset the comparison. Speed is left at
    // its default: at 2 s the offset is 0.25 + 0.5 * 2 = 1.25, not wrapped back below 1.
    EXPECT_FLOAT_EQ(p->offset.x, 0.25f + 0.5f * t) << "dt " << dt;
    EXPECT_EQ(p->offset.y, 0.0f);
    EXPECT_EQ(skyline->getComponent<UiImage>()->textureOffset, p->offset);
  }
}

TEST(ParallaxTest, StandsStillWhilePaused) {
  auto engine = makeEngine();
  loadScene(*engine, R"({"objects": [{"name": "Skyline",
    "components": [{"type": "UiImage"}, {"type": "Parallax", "speed": 2}]}]})");
  step(*engine, 30);
  const auto* image = engine->scene().find("Skyline")->getComponent<UiImage>();
  const Vec2 before = image->textureOffset;
  // Without movement first, the equality after the pause would also hold for a component that
  // never runs.
  EXPECT_GT(before.x, 0.0f);
  engine->time().setTimeScale(0);
  step(*engine, 30);
  EXPECT_EQ(image->textureOffset, before);
}

constexpr const char* kLights = R"({"objects": [
  {"name": "Red"}, {"name": "Blue"},
  {"name": "Bar", "components": [{"type": "RedBlue", "_Red": "Red", "_Blue": "Blue"}]}]})";

TEST(RedBlueTest, ExactlyOneLightEveryFrameAndAFullCycleIsPointFourSeconds) {
  auto engine = makeEngine();
  loadScene(*engine, kLights);
  SceneObject* red = engine->scene().find("Red");
  SceneObject* blue = engine->scene().find("Blue");
  step(*engine);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(blue->activeSelf());
  // Frames of 0.05 s over 4 s: ten cycles, so ten turns from blue back to red.
  int redStarts = 0, redFrames = 0;
  bool wasRed = true;
  // A cycle is 0.4 / 0.05 = 8 frames, four of them red, hence 40 red frames in 80.
  for (int i = 0; i < 80; ++i) {
    step(*engine, 1, 0.05);
    ASSERT_NE(red->activeSelf(), blue->activeSelf()) << "frame " << i;
    if (red->activeSelf() && !wasRed) ++redStarts;
    redFrames += red->activeSelf();
    wasRed = red->activeSelf();
  }
  EXPECT_EQ(redStarts, 10);
  EXPECT_EQ(redFrames, 40);
}

TEST(RedBlueTest, PausedTheLightsHoldTheirState) {
  auto engine = makeEngine();
  loadScene(*engine, kLights);
  SceneObject* redLight = engine->scene().find("Red");
  step(*engine, 5, 0.05);
  const bool red = redLight->activeSelf();
  engine->time().setTimeScale(0);
  step(*engine, 40, 0.05);
  EXPECT_EQ(redLight->activeSelf(), red);
}

TEST(TimedObjectDetroyerTest, RemovesItsObjectAndChildrenAfterDestroyTime) {
  struct Case {
    const char* fields;
    double seconds;
  };
  for (const Case c : {Case{"", 3.0}, Case{R"(, "destroyTime": 0.5)", 0.5}}) {
    auto engine = makeEngine();
    loadScene(*engine, std::string(R"({"objects": [{"name": "Dust",
      "components": [{"type": "TimedObjectDetroyer")") + c.fields + R"(}],
      "children": [{"name": "Puff", "children": [{"name": "Speck"}]}]}, {"name": "Ground"}]})");
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    Ref<SceneObject> dust = engine->scene().find("Dust");
    Ref<SceneObject> speck = engine->scene().find("Dust/Puff/Speck");
    ASSERT_TRUE(speck);
    // Stops about 0.1 s early; the cast rounds down, so it can't overshoot. Five more frames add
    // 0.25 s: with a limit of 0.5 s, 0.4 s becomes 0.65 s.
    step(*engine, static_cast<int>((c.seconds - 0.1) / 0.05), 0.05);
    EXPECT_TRUE(dust);
    EXPECT_TRUE(speck);
    step(*engine, 5, 0.05);
    EXPECT_FALSE(dust) << c.seconds;
    EXPECT_FALSE(speck);
    EXPECT_NE(engine->scene().find("Ground"), nullptr);
  }
}

TEST(TimedObjectDetroyerTest, PausedTheObjectStays) {
  auto engine = makeEngine();
  loadScene(*engine, R"({"objects": [{"name": "Dust",
    "components": [{"type": "TimedObjectDetroyer", "destroyTime": 0.2}]}]})");
  step(*engine);
  engine->time().setTimeScale(0);
  step(*engine, 60, 0.05);
  EXPECT_NE(engine->scene().find("Dust"), nullptr);
}

}  // namespace
}  // namespace bp::test

/*
 * Runs the settings panel and the scene-start loader inside a real engine on small JSON scenes. A
 * panel test may seed the store, then open() loads the panel and steps one frame so that it shows
 * what is stored. The test then flips toggles or calls the panel's methods, and reads the results
 * from the store, the labels and the engine's screen state. The store belongs to the engine, not
 * the scene, so values carry over from one open() to the next. Flips reach the store only after
 * enough frames, while quality and resolution are checked right after the call.
 */
#include "game/frontend/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/sun_shafts.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/frontend/settings_loader.h"
#include "game/state/saved_keys.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Builds the JSON of one toggle whose change event calls `op` on the Settings component of
// "Panel". Both arguments are pasted in unescaped, so a quote or backslash in them would break the
// scene text.
std::string toggleObject(const char* name, const char* op) {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Toggle", "onValueChanged": [
    {"target": "Panel", "component": "Settings", "op": ")" + op + R"("}]}]})";
}

// The object names here must match both the panel's fields and the names the tests pass to
// toggle() and label(). The two texts start as "?", so a label the panel never wrote cannot pass
// for a choice.
const std::string kPanel = std::string(R"({"objects": [)") + toggleObject("Ambient", "Set_AmbientSound") + "," +
                           toggleObject("Shafts", "Set_SunShaft") + "," + toggleObject("Grading", "Set_ColorEffects") +
                           R"(, {"name": "Res", "components": [{"type": "Text", "text": "?"}]},
  {"name": "Qual", "components": [{"type": "Text", "text": "?"}]},
  {"name": "Panel", "components": [{"type": "Settings", "AmbientSound": "Ambient", "SunShaft": "Shafts",
    "ColorEffects": "Grading", "resolutionState": "Res", "qualityState": "Qual"}]}]})";

// The engine owns what `store` and `settings` point to. Each test gets a new fixture and engine,
// and the first-install test relies on that store starting without keys.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    store = engine->service<Store>();
  }
  // Stored values must be seeded before this call, because the panel shows them during the step.
  // It may be called again in one test; `settings` is then looked up afresh, as the load builds
  // new objects.
  void open() {
    loadScene(*engine, kPanel);
    settings = engine->scene().find("Panel")->getComponent<Settings>();
    step(*engine);
  }
  Toggle& toggle(const char* name) { return *engine->scene().find(name)->getComponent<Toggle>(); }
  std::string label(const char* name) { return engine->scene().find(name)->getComponent<Text>()->text; }
  std::unique_ptr<Engine> engine;
  Store* store = nullptr;
  Settings* settings = nullptr;
};

TEST_F(SettingsTest, AFreshInstallShowsTheDefaultsAndWrites720) {
  keys::set(store, keys::AmbientSound, keys::Yes);  // the first-run default
  open();
  EXPECT_TRUE(toggle("Ambient").isOn());
  EXPECT_FALSE(toggle("Shafts").isOn());
  EXPECT_FALSE(toggle("Grading").isOn());
  EXPECT_EQ(label("Qual"), "Fastest");
  EXPECT_EQ(label("Res"), "720P");
  EXPECT_EQ(keys::get(store, keys::Resolution), 720);
  EXPECT_FALSE(store->hasKey("Quality"));
  // Forty frames of 1/60 s are about 0.67 s, well past the 0.3 s save delay, so a save set off by
  // filling in the toggles would have landed by now.
  step(*engine, 40);
  EXPECT_FALSE(store->hasKey("SunShaft")) << "showing the stored state saves nothing";
}

// The neighbours 2 and 4 rule out a threshold, 1 rules out "not zero" and -3 rules out a test of
// magnitude.
TEST_F(SettingsTest, OnIsExactlyThree) {
  for (int stored : {1, 2, 4, -3, 3}) {
    keys::set(store, keys::AmbientSound, stored);
    keys::set(store, keys::SunShaft, stored);
    keys::set(store, keys::ColorEffects, stored);
    open();
    EXPECT_EQ(toggle("Ambient").isOn(), stored == 3) << stored;
    EXPECT_EQ(toggle("Shafts").isOn(), stored == 3) << stored;
    EXPECT_EQ(toggle("Grading").isOn(), stored == 3) << stored;
  }
}

// The delay is bracketed from both sides: nothing is stored after 5 x 0.05 = 0.25 s, and the value
// is there after 0.35 s. Neither check sits on 0.3 s itself, where rounding of the summed frame
// times could decide the result.
TEST_F(SettingsTest, AFlipIsWrittenPointThreeSecondsLaterAsThreeOrZero) {
  open();
  toggle("Shafts").setIsOn(true);
  step(*engine, 5, 0.05);  // 0.25 s
  EXPECT_FALSE(store->hasKey("SunShaft"));
  step(*engine, 2, 0.05);
  EXPECT_EQ(keys::get(store, keys::SunShaft), 3);
  toggle("Shafts").setIsOn(false);
  step(*engine, 8, 0.05);
  EXPECT_EQ(keys::get(store, keys::SunShaft), 0);
}

// The store starts at 3 and the switch ends on, so 3 is right at both checks; a 0 would mean the
// passing off state had been kept.
TEST_F(SettingsTest, TwoFlipsInsideTheDelayWriteTheFinalState) {
  keys::set(store, keys::ColorEffects, keys::Yes);
  open();
  toggle("Grading").setIsOn(false);
  step(*engine, 2, 0.05);
  toggle("Grading").setIsOn(true);
  step(*engine, 3, 0.05);  // the first save ends now and reads the toggle: on
  EXPECT_EQ(keys::get(store, keys::ColorEffects), 3);
  // Now 0.5 s have passed since the first flip and 0.4 s since the second, so both delays are over
  // and the stored value is final.
  step(*engine, 5, 0.05);
  EXPECT_EQ(keys::get(store, keys::ColorEffects), 3);
  EXPECT_TRUE(toggle("Grading").isOn());
}

// `id` is what the test passes to the setter, `stored` what the store must hold afterwards, and
// `label` the text the panel must show.
struct ChoiceCase {
  int id;
  int stored;
  const char* label;
};

// The choices are 0, 3 and 5. 2 goes to 3 (1 away, against 2 from 0), while 4 lies midway between
// 3 and 5 and takes the lower one.
TEST_F(SettingsTest, QualityIsStoredAppliedAndShownNearestChoiceForOthers) {
  open();
  for (const ChoiceCase c : {ChoiceCase{3, 3, "Good"}, ChoiceCase{0, 0, "Fastest"}, ChoiceCase{5, 5, "Fantastic"},
                             ChoiceCase{4, 3, "Good"}, ChoiceCase{-7, 0, "Fastest"}, ChoiceCase{99, 5, "Fantastic"},
                             ChoiceCase{2, 3, "Good"}}) {
    settings->SetQualityLevel(c.id);
    EXPECT_EQ(keys::get(store, keys::Quality), c.stored) << c.id;
    EXPECT_EQ(engine->screen().qualityLevel, c.stored) << c.id;
    EXPECT_FALSE(engine->screen().applyExpensiveQualityChanges);
    EXPECT_EQ(label("Qual"), c.label) << c.id;
  }
  // "Good" differs from the "Fastest" shown when no quality is stored, so the label after
  // reopening must come from the saved 3.
  settings->SetQualityLevel(3);
  open();
  EXPECT_EQ(label("Qual"), "Good") << "shown again when the panel opens later";
}

// The choices are 506, 720 and 1080. 600 is 94 from 506 but 120 from 720, so it becomes 506; 900
// is 180 from both 720 and 1080 and takes the lower.
TEST_F(SettingsTest, ResolutionIsStoredAndShownNearestChoiceForOthers) {
  open();
  const int heightBefore = engine->screen().height;
  for (const ChoiceCase c : {ChoiceCase{506, 506, "506"}, ChoiceCase{1080, 1080, "1080P"}, ChoiceCase{720, 720, "720P"},
                             ChoiceCase{600, 506, "506"}, ChoiceCase{0, 506, "506"}, ChoiceCase{4000, 1080, "1080P"},
                             ChoiceCase{900, 720, "720P"}}) {
    settings->SetResolution(c.id);
    EXPECT_EQ(keys::get(store, keys::Resolution), c.stored) << c.id;
    EXPECT_EQ(label("Res"), c.label) << c.id;
  }
  EXPECT_FALSE(engine->screen().resolutionRequested) << "the screen mode is not changed here";
  EXPECT_EQ(engine->screen().renderHeight, 0) << "nor the render height";
  EXPECT_EQ(engine->screen().height, heightBefore);
}

// No setter is called here: opening the panel alone must correct both the labels and the store.
// For example 800 is 80 from 720 and 280 from 1080, so 720 replaces it.
TEST_F(SettingsTest, OutOfRangeStoredValuesShowAndStoreTheNearestChoice) {
  struct Stored {
    int quality, resolution;
    const char *qualityLabel, *resolutionLabel;
    int quality2, resolution2;
  };
  for (const Stored s : {Stored{7, 2000, "Fantastic", "1080P", 5, 1080}, Stored{-2, -5, "Fastest", "506", 0, 506},
                         Stored{1, 800, "Fastest", "720P", 0, 720}}) {
    keys::set(store, keys::Quality, s.quality);
    keys::set(store, keys::Resolution, s.resolution);
    open();
    EXPECT_EQ(label("Qual"), s.qualityLabel) << s.quality;
    EXPECT_EQ(label("Res"), s.resolutionLabel) << s.resolution;
    EXPECT_EQ(keys::get(store, keys::Quality), s.quality2);
    EXPECT_EQ(keys::get(store, keys::Resolution), s.resolution2);
  }
}

// A scene with ambient sound and a main camera carrying the sun-shafts effect.
constexpr const char* kLoaderScene = R"({"objects": [
  {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "sounds/car_alarm.wav", "loop": true}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "SunShafts"}]},
  {"name": "Loader", "components": [{"type": "SettingsLoader", "AmbiantSound": "Ambience"}]}]})";

// The mixed cases show that each key drives only its own effect, and that a stored 1 counts as off
// for both. A new engine per case keeps one case's store and scene out of the next.
TEST(SettingsLoaderTest, AppliesTheSwitchesWhenTheSceneStarts) {
  struct Case {
    int ambient, shafts;
  };
  for (const Case c : {Case{3, 3}, Case{0, 0}, Case{1, 3}, Case{3, 1}}) {
    auto engine = makeEngine();
    Store* store = engine->service<Store>();
    keys::set(store, keys::AmbientSound, c.ambient);
    keys::set(store, keys::SunShaft, c.shafts);
    loadScene(*engine, kLoaderScene);
    step(*engine);
    auto* loader = engine->scene().find("Loader")->getComponent<SettingsLoader>();
    EXPECT_EQ(engine->scene().find("Ambience")->getComponent<AudioSource>()->isPlaying(), c.ambient == 3) << c.ambient;
    EXPECT_EQ(engine->scene().find("Cam")->getComponent<SunShafts>()->enabled(), c.shafts == 3) << c.shafts;
    // The scene text gives the loader no camera, so it has to find this one itself, by its
    // MainCamera tag.
    EXPECT_EQ(loader->mainCamera.get(), engine->scene().find("Cam")->getComponent<Camera>());
  }
}

// A failed camera search must not stop the loader from silencing the source; it only leaves a line
// in the log.
TEST(SettingsLoaderTest, ASceneWithoutACameraOnlySwitchesTheSound) {
  auto engine = makeEngine();
  keys::set(engine->service<Store>(), keys::AmbientSound, 0);
  loadScene(*engine, R"({"objects": [
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "sounds/car_alarm.wav", "loop": true}]},
    {"name": "Loader", "components": [{"type": "SettingsLoader", "AmbiantSound": "Ambience"}]}]})");
  step(*engine, 2);
  EXPECT_FALSE(engine->scene().find("Ambience")->getComponent<AudioSource>()->isPlaying());
  EXPECT_TRUE(engine->log().contains("no camera tagged MainCamera"));
}

}  // namespace
}  // namespace bp::test

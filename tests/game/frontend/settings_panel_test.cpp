// The settings panel of the real "MainMenu" scene, worked by scripted taps: it opens showing the
// stored choices (the nearest offered one for a value out of range), its switches save 0.3 s
// after a flip and its buttons store and show the choice.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/ad_manager.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

constexpr const char* kContent = "Menu/SettingPanel/Box/Content/";

class SettingsPanel : public ::testing::Test {
 protected:
  void open() {
    ASSERT_TRUE(e->scenes().loadNow("MainMenu").ok);
    run("at 2 tap Menu/Setting\n", 4);
    ASSERT_TRUE(e->scene().findByPath("Menu/SettingPanel")->activeInHierarchy());
  }
  // Script lines at absolute frames, run until frame `until` has run.
  void run(const std::string& text, uint64_t until) { runScript(*e, text, until); }
  std::string label(const std::string& row) {
    return e->scene().findByPath(kContent + row + "/State")->getComponent<Text>()->text;
  }
  bool on(const std::string& name) { return e->scene().findByPath(kContent + name)->getComponent<Toggle>()->isOn(); }
  std::unique_ptr<Engine> e = makeEngine();
  Store& store() { return storeOf(*e); }
};

TEST_F(SettingsPanel, OpensWithTheStoredChoicesAndTheNearestForValuesOutOfRange) {
  struct Case {
    int quality, resolution;
    const char *qualityShown, *resolutionShown;
    int resolutionStored;
  };
  const Case cases[] = {{0, 0, "Fastest", "720P", 720},     {3, 506, "Good", "506", 506},
                        {5, 1080, "Fantastic", "1080P", 1080}, {9, 4000, "Fantastic", "1080P", 1080},
                        {-7, 300, "Fastest", "506", 506},    {2, 800, "Good", "720P", 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quality) + " " + std::to_string(c.resolution));
    e = makeEngine();
    Store& s = store();
    s.setInt("Quality", c.quality);
    if (c.resolution) s.setInt("Resolution", c.resolution);
    s.setInt("FirstRun", 3);      // past the first-run defaults, which switch the sound on
    s.setInt("AmbientSound", 1);  // not 3: off
    s.setInt("SunShaft", 3);
    open();
    EXPECT_EQ(label("Quality"), c.qualityShown);
    EXPECT_EQ(label("Resolution"), c.resolutionShown);
    EXPECT_EQ(s.getInt("Resolution"), c.resolutionStored);
    EXPECT_FALSE(on("Ambient"));
    EXPECT_TRUE(on("SunShaft"));
    EXPECT_FALSE(on("ColorEffects"));
  }
}

TEST_F(SettingsPanel, TappedSwitchesAreSavedAfterTheDelayAndButtonsStoreTheirChoice) {
  store().setInt("AmbientSound", 3);
  open();
  run(std::string("at 10 tap ") + kContent + "ColorEffects\n" + "at 12 tap " + kContent + "Ambient\n" +
          "at 14 tap " + kContent + "Quality/Good\n" + "at 16 tap " + kContent + "Resolution/506\n",
      20);
  EXPECT_FALSE(store().hasKey("ColorEffects")) << "not before 0.3 s";
  EXPECT_EQ(store().getInt("Quality"), 3);
  EXPECT_EQ(e->screen().qualityLevel, 3);
  EXPECT_EQ(label("Quality"), "Good");
  EXPECT_EQ(store().getInt("Resolution"), 506);
  EXPECT_EQ(label("Resolution"), "506");
  run("", 40);
  EXPECT_EQ(store().getInt("ColorEffects"), 3);
  EXPECT_EQ(store().getInt("AmbientSound"), 0);
  EXPECT_FALSE(store().hasKey("SunShaft")) << "an untouched switch is not written";
  run("at 41 tap Menu/SettingPanel/Box/Close\n", 44);
  EXPECT_FALSE(e->scene().findByPath("Menu/SettingPanel")->activeSelf());
}

TEST_F(SettingsPanel, DrivingAidSwitchesShowTheirDefaultsWhenAbsentAndSaveFlips) {
  // Sensors and reversing camera come on, the wheel path off; a stored value wins.
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool shown;
    int afterTap;
  };
  const Case cases[] = {{"ParkingSensors", -1, true, 0},  {"ReversingCamera", -1, true, 0},
                        {"PathArc", -1, false, 3},        {"ParkingSensors", 0, false, 3},
                        {"ReversingCamera", 0, false, 3}, {"PathArc", 3, true, 0},
                        // the ghost of the best park: on until switched off
                        {"Ghost", -1, true, 0},           {"Ghost", 0, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    e = makeEngine();
    if (c.stored >= 0) store().setInt(c.name, c.stored);
    open();
    EXPECT_EQ(on(c.name), c.shown);
    run(std::string("at 10 tap ") + kContent + c.name + "\n", 40);
    EXPECT_EQ(store().getInt(c.name, -1), c.afterTap);
  }
}

// The steering row: it shows the stored mode, and a tap stores the new one under "Controll" and
// counts as the choice the first level would otherwise offer.
TEST_F(SettingsPanel, SteeringIsShownStoredAndSparesTheFirstLevelItsQuestion) {
  struct Case {
    int stored;  // -1: absent
    const char* shown;
    const char* tap;
    int afterTap;
  };
  // Absent, the first-run defaults of the menu write the wheel.
  const Case cases[] = {{-1, "Wheel", "Tilt", 2}, {0, "Arrows", "Wheel", 1}, {2, "Tilt", "Arrows", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    e = makeEngine({.controlsChosen = false});
    if (c.stored >= 0) {
      store().setInt("FirstRun", 3);
      store().setInt("Controll", c.stored);
    }
    open();
    EXPECT_EQ(label("Controls"), c.shown);
    run(std::string("at 10 tap ") + kContent + "Controls/" + c.tap + "\n", 12);
    EXPECT_EQ(store().getInt("Controll", -1), c.afterTap);
    EXPECT_EQ(store().getInt("ControlChosen", -1), 3);
    EXPECT_EQ(label("Controls"), c.tap);
  }
}

}  // namespace
// The ad box the menu shows with the panel stands beside it, never over its switches, on the
// screens of phones and tablets held landscape.
TEST_F(SettingsPanel, TheAdBoxShownWithThePanelStaysClearOfIt) {
  for (const ScreenShape a : {ScreenShape{"16:9", 1280, 720}, ScreenShape{"19.5:9", 2340, 1080},
                              ScreenShape{"19.5:9 small", 1560, 720}, ScreenShape{"4:3", 1024, 768}}) {
    SCOPED_TRACE(a.name);
    e = makeEngine();
    setScreen(*e, a);
    open();
    AdManager* ads = AdManager::_Instance;
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->mrecShowing());
    const auto [boxLo, boxHi] = screenBox(*e->scene().findByPath("Menu/SettingPanel/Box"));
    const auto [adLo, adHi] = screenBox(*ads->mrec.get());
    EXPECT_GE(boxLo.x, adHi.x) << "the box starts at " << boxLo.x << ", the ad ends at " << adHi.x;
    EXPECT_LE(boxHi.x, float(a.width));
    EXPECT_GE(boxLo.y, 0.0f);
    EXPECT_LE(boxHi.y, float(a.height));
  }
}

}  // namespace bp::test

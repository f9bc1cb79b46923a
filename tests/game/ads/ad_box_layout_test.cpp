// The ad box beside the panels that show it (pause, settings, leave), at the screen shapes of
// phones and tablets held landscape and of desktop windows: it lies wholly on screen, clear of
// the panel, and at its full size wherever the panel leaves room for it. Without such a panel it
// keeps its own place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

struct Panel {
  const char* name;
  const char* scene;
  const char* script;                 // opens the panel
  std::vector<const char*> clearOf;   // what the ad box must keep clear of
};

const ScreenShape kShapes[] = {{"16:9", 1280, 720},  {"19.5:9", 2340, 1080},     {"19.5:9 small", 1560, 720},
                         {"16:10", 1680, 1050}, {"4:3", 1024, 768},        {"4:3 small", 800, 600},
                         {"5:4", 1280, 1024},   {"3:2 small", 960, 640}};

const Panel kPanels[] = {
    {"pause", "GamePlay", "at 40 tap HUD/Controls/Pause\n", {"HUD/PausePanel/Card", "HUD/PausePanel/Keys/Box"}},
    {"settings", "MainMenu", "at 2 tap Menu/Setting\n", {"Menu/SettingPanel/Box"}},
    {"leave", "MainMenu", "at 2 key escape down\nat 3 key escape up\n", {"Menu/ExitPanel/Box"}},
};

bool overlap(const ScreenBox& a, const ScreenBox& b) {
  constexpr float kSlack = 0.5f;  // touching edges are fine
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

std::unique_ptr<Engine> openAt(const Panel& p, const ScreenShape& s) {
  auto e = makeEngine();
  setScreen(*e, s);
  storeOf(*e).setInt("Loaded", 3);  // the level's own copy: the chase camera does not reload it
  EXPECT_TRUE(e->scenes().loadNow(p.scene).ok) << p.scene;
  runScript(*e, p.script, 44);
  return e;
}

TEST(AdBoxLayout, BesideEveryPanelThatShowsItAtEveryScreenShape) {
  for (const Panel& p : kPanels)
    for (const ScreenShape& s : kShapes) {
      SCOPED_TRACE(std::string(p.name) + " at " + s.name);
      auto e = openAt(p, s);
      AdManager* ads = AdManager::_Instance;
      ASSERT_NE(ads, nullptr);
      ASSERT_TRUE(ads->mrecShowing());
      const ScreenBox ad = screenBox(*ads->mrec.get());
      EXPECT_GE(ad.min.x, 0.0f);
      EXPECT_GE(ad.min.y, 0.0f);
      EXPECT_LE(ad.max.x, float(s.width));
      EXPECT_LE(ad.max.y, float(s.height));
      // Never shrunk to nothing: at least half its width at 300 units of a 1280 x 720 screen.
      EXPECT_GE(ad.max.x - ad.min.x, 150.0f * std::min(s.width / 1280.0f, s.height / 720.0f));
      for (const char* path : p.clearOf) {
        SceneObject* o = e->scene().findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        const ScreenBox b = screenBox(*o);
        EXPECT_FALSE(overlap(ad, b)) << "the ad box (" << ad.min.x << ", " << ad.min.y << ")-(" << ad.max.x << ", "
                                     << ad.max.y << ") overlaps " << path << " (" << b.min.x << ", " << b.min.y
                                     << ")-(" << b.max.x << ", " << b.max.y << ")";
      }
    }
}

// At 16:9 every panel leaves room for the whole box: 300 x 250 units, as the rest of the UI
// scales, kept to its shape.
TEST(AdBoxLayout, FullSizeWhereThePanelLeavesRoom) {
  for (const Panel& p : kPanels)
    for (const ScreenShape s : {ScreenShape{"16:9", 1280, 720}, ScreenShape{"16:9 large", 1920, 1080}}) {
      SCOPED_TRACE(std::string(p.name) + " at " + s.name);
      auto e = openAt(p, s);
      const ScreenBox ad = screenBox(*AdManager::_Instance->mrec.get());
      const float unit = s.width / 1280.0f;
      EXPECT_NEAR(ad.max.x - ad.min.x, 300.0f * unit, 1.0f);
      EXPECT_NEAR(ad.max.y - ad.min.y, 250.0f * unit, 1.0f);
    }
}

// A screen that changes shape while the panel is open (a window resized, a tablet turned) moves
// the box along; closing the panel puts it back in its own place, as the splash shows it.
TEST(AdBoxLayout, FollowsANewScreenShapeAndGoesBackToItsPlaceWithoutAPanel) {
  auto e = openAt(kPanels[1], kShapes[0]);
  const ScreenBox wide = screenBox(*AdManager::_Instance->mrec.get());
  e->screen().width = 800;
  e->screen().height = 600;
  step(*e, 2);
  const ScreenBox ad = screenBox(*AdManager::_Instance->mrec.get());
  const ScreenBox panel = screenBox(*e->scene().findByPath("Menu/SettingPanel/Box"));
  EXPECT_FALSE(overlap(ad, panel));
  EXPECT_LT(ad.max.x - ad.min.x, wide.max.x - wide.min.x);

  ASSERT_TRUE(e->scenes().loadNow("Splash").ok);
  step(*e, 3);
  AdManager* ads = AdManager::_Instance;
  ASSERT_TRUE(ads->mrecShowing());
  const ScreenBox own = screenBox(*ads->mrec.get());
  // The template's place: 24 px in from the left edge, half way up, 300 x 250 px.
  EXPECT_NEAR(own.min.x, 24.0f, 0.5f);
  EXPECT_NEAR(own.max.x - own.min.x, 300.0f, 0.5f);
  EXPECT_NEAR(own.max.y - own.min.y, 250.0f, 0.5f);
  EXPECT_NEAR((own.min.y + own.max.y) * 0.5f, 300.0f, 0.5f);
}

}  // namespace
}  // namespace bp::test

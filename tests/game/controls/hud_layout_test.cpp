// The saved layout on the gameplay HUD: applied each time the controls panel is enabled, each
// value only where its flag is exactly 1, the factory layout under "Choice" 2, and every control
// kept wholly on the screen whatever resolution the layout was saved at.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "game/ads/ad_manager.h"
#include "tests/game/controls/layout_fixture.h"

using namespace layout_test;
using bp::Vec3;

namespace {

constexpr float F = layout::kFactoryScale;

void seedFactory(bp::Store& s) {
  s.setFloat("Reset", 1);
  for (int k = 0; k < 10; ++k) {
    s.setFloat("ButtonRX" + digit(k), 200 + 50.0f * k);
    s.setFloat("ButtonRY" + digit(k), 150 + 20.0f * k);
    s.setFloat("ButtonRZ" + digit(k), 0);
  }
}

void seedPosition(bp::Store& s, int k, Vec3 p, float flag = 1) {
  s.setFloat("ButtonX" + digit(k), p.x);
  s.setFloat("ButtonY" + digit(k), p.y);
  s.setFloat("ButtonZ" + digit(k), p.z);
  s.setFloat("ButtonX" + twice(k), flag);
}

TEST(HudLayout, AppliesWhatWasSavedAndOnlyThat) {
  auto fresh = makeEngine();
  enterGamePlay(*fresh);
  const auto own = looksOf(*fresh);

  struct Case {
    const char* what;
    std::function<void(bp::Store&)> seed;
    const char* log;
    std::function<void(std::array<Look, 10>&)> expect;  // changes from the scene's own look
  } cases[] = {
      {"nothing saved", [](bp::Store&) {}, "choice 0", [](auto&) {}},
      {"only the alpha of control 2",
       [](bp::Store& s) {
         s.setFloat("t22", 1);
         s.setFloat("t2", 0.5f);
       },
       "choice 0", [](auto& l) { l[2].colour = bp::Color(1, 1, 1, 0.5f); }},
      {"only the scale of control 4",
       [](bp::Store& s) {
         s.setFloat("s44", 1);
         s.setFloat("s4", 0.6f);
       },
       "choice 0", [](auto& l) { l[4].scale = Vec3(0.6f, 0.6f, F); }},
      {"a position, a scale and an alpha of three controls",
       [](bp::Store& s) {
         seedPosition(s, 0, {700, 400, 0});
         s.setFloat("s1", 0.55f);
         s.setFloat("s11", 1);
         s.setFloat("t9", 0.3f);
         s.setFloat("t99", 1);
       },
       "choice 0",
       [](auto& l) {
         l[0].position = Vec3(700, 400, 0);
         l[1].scale = Vec3(0.55f, 0.55f, F);
         l[9].colour = bp::Color(1, 1, 1, 0.3f);
       }},
      {"flags that read 0.999 count as unsaved",
       [](bp::Store& s) {
         seedPosition(s, 3, {640, 360, 0}, 0.999f);
         s.setFloat("s3", 0.7f);
         s.setFloat("s33", 0.999f);
         s.setFloat("t3", 0.2f);
         s.setFloat("t33", 0.999f);
       },
       "choice 0", [](auto&) {}},
      {"the factory layout ignores every custom value",
       [](bp::Store& s) {
         seedFactory(s);
         seedPosition(s, 0, {700, 400, 0});
         s.setFloat("s0", 0.7f);
         s.setFloat("s00", 1);
         s.setFloat("Choice", 2);
       },
       "choice 2",
       [](auto& l) {
         for (int k = 0; k < 10; ++k)
           l[k] = Look{Vec3(200 + 50.0f * k, 150 + 20.0f * k, 0), Vec3(F, F, F), bp::Color(1, 1, 1, 1)};
       }},
      {"a choice other than 0 or 2 changes nothing",
       [](bp::Store& s) {
         seedFactory(s);
         seedPosition(s, 0, {700, 400, 0});
         s.setFloat("Choice", 1);
       },
       nullptr, [](auto&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = makeEngine();
    c.seed(store(*e));
    const nlohmann::json seeded = store(*e).toJson();
    enterGamePlay(*e);
    auto expected = own;
    c.expect(expected);
    for (int k = 0; k < 10; ++k) {
      const Look got = lookOf(*e, k);
      EXPECT_EQ(got.position, expected[k].position) << k;
      EXPECT_EQ(got.scale, expected[k].scale) << k;
      EXPECT_EQ(got.colour, expected[k].colour) << k;
    }
    if (c.log) {
      EXPECT_NE(std::find(e->log().lines().begin(), e->log().lines().end(), c.log), e->log().lines().end());
    }
    // The HUD only reads: the layout keys are as they were seeded.
    nlohmann::json now = store(*e).toJson();
    for (auto& [key, v] : seeded.items()) EXPECT_EQ(now[key], v) << key;
  }
}

TEST(HudLayout, TheCityLevelsShareTheHudAndItsLayout) {
  for (const bool factory : {false, true}) {
    SCOPED_TRACE(factory ? "factory layout" : "custom layout");
    auto e = makeEngine();
    seedFactory(store(*e));
    seedPosition(store(*e), 0, {640, 200, 0});
    store(*e).setFloat("t22", 1);
    store(*e).setFloat("t2", 0.35f);
    store(*e).setFloat("s99", 1);
    store(*e).setFloat("s9", 0.6f);
    if (factory) store(*e).setFloat("Choice", 2);
    store(*e).setInt("Loaded", 3);
    store(*e).setInt("Currentlevelcity", 0);
    open(*e, "GameCity");
    if (factory) {
      for (int k = 0; k < 10; ++k) EXPECT_EQ(lookOf(*e, k), (Look{Vec3(200 + 50.0f * k, 150 + 20.0f * k, 0), Vec3(F, F, F), bp::Color(1, 1, 1, 1)})) << k;
    } else {
      EXPECT_EQ(positionOf(*e, 0), Vec3(640, 200, 0));
      EXPECT_EQ(colourOf(*e, 2), bp::Color(1, 1, 1, 0.35f));
      EXPECT_EQ(scaleOf(*e, 9), Vec3(0.6f, 0.6f, F));
    }
  }
}

TEST(HudLayout, AppliesAgainEachTimeThePanelIsEnabledAfterAPauseAndAfterAReload) {
  auto e = makeEngine();
  seedPosition(store(*e), 5, {500, 300, 0});
  store(*e).setFloat("t55", 1);
  store(*e).setFloat("t5", 0.4f);
  enterGamePlay(*e);
  ASSERT_EQ(positionOf(*e, 5), Vec3(500, 300, 0));
  // The pause shows an interstitial; here it closes at once, as the player would close it.
  ASSERT_NE(AdManager::_Instance, nullptr);
  AdManager::_Instance->instantClose = true;
  // Something moves and tints the control in the meantime...
  control(*e, 5)->transform().setPosition(Vec3(900, 100, 0));
  control(*e, 5)->getComponent<bp::UiImage>()->setColor(bp::Color(1, 0, 0, 1));
  // ...the pause hides the panel, the resume shows it again: the layout is back.
  e->scene().findByPath("HUD/Controls/Pause")->getComponent<bp::Button>()->click();
  bp::test::step(*e, 2, kDt);
  EXPECT_FALSE(control(*e, 5)->activeInHierarchy());
  e->scene().findByPath("HUD/PausePanel/Resume")->getComponent<bp::Button>()->click();
  bp::test::step(*e, 2, kDt);
  EXPECT_EQ(positionOf(*e, 5), Vec3(500, 300, 0));
  EXPECT_EQ(colourOf(*e, 5), bp::Color(1, 1, 1, 0.4f));
  // A layout saved meanwhile shows after a reload of the level.
  seedPosition(store(*e), 5, {450, 250, 0});
  enterGamePlay(*e);
  EXPECT_EQ(positionOf(*e, 5), Vec3(450, 250, 0));
}

TEST(HudLayout, ALayoutSavedOnAnotherScreenKeepsItsPixelsOrComesWhollyBackOnTheScreen) {
  struct Case {
    const char* scene;
    int k;
    Vec3 saved;
    bool fits;
  } cases[] = {
      {"GamePlay", 3, {600, 300, 0}, true},      {"LayoutEditor", 3, {600, 300, 0}, true},
      {"GamePlay", 0, {1850, 1040, 0}, false},   {"LayoutEditor", 0, {1850, 1040, 0}, false},
      {"GamePlay", 8, {1900, 1070, 0}, false},   {"GamePlay", 2, {-40, -20, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " control " + std::to_string(c.k));
    auto e = makeEngine();
    // The layout was saved on a 1920 x 1080 screen (the editor's first visit too).
    e->screen().width = 1920;
    e->screen().height = 1080;
    open(*e, "LayoutEditor");
    seedPosition(store(*e), c.k, c.saved);
    e->screen().width = 1280;
    e->screen().height = 720;
    if (std::string(c.scene) == "GamePlay")
      enterGamePlay(*e);
    else
      open(*e, c.scene);
    EXPECT_TRUE(layout::insideScreen(cornersOf(*e, c.k), e->screen()));
    const Vec3 p = positionOf(*e, c.k);
    if (c.fits) {
      EXPECT_EQ(p, c.saved);
    } else {
      // The least move: against the edge it went past, no further.
      const auto corners = cornersOf(*e, c.k);
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (const Vec3& q : corners) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
      }
      if (c.saved.x > 1280) {
        EXPECT_NEAR(maxX, 1279.5f, 1e-2f);
      }
      if (c.saved.x < 0) {
        EXPECT_NEAR(minX, 0.0f, 1e-2f);
      }
      if (c.saved.y > 720) {
        EXPECT_NEAR(maxY, 719.5f, 1e-2f);
      }
      if (c.saved.y < 0) {
        EXPECT_NEAR(minY, 0.0f, 1e-2f);
      }
    }
    // The stored values stay those saved: on the larger screen the control goes back there.
    EXPECT_EQ(store(*e).getFloat("ButtonX" + digit(c.k)), c.saved.x);
    EXPECT_EQ(store(*e).getFloat("ButtonY" + digit(c.k)), c.saved.y);
  }
}

}  // namespace

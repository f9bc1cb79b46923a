/*
 * Runs the advertising service inside a small menu scene and checks what a player would notice:
 * cards, pausing, rewards and the frequency cap. Ads::make builds an engine, loads kMenu, runs two
 * frames and then picks up the service through AdManager::_Instance; it also sets the initial wait
 * for interstitials to zero. Time moves only through step, 60 frames to the second, so each frame
 * count below is a duration. A reward travels from the service into the Store under "reward", and
 * the label on Result shows the outcome a frame later.
 */
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/level/timer.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// A menu that creates the service and shows the rewarded-video result.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Ads", "components": [{"type": "adInitialize", "AdManagerPrefb": "AdManager"}]},
  {"name": "Result", "components": [{"type": "Text"}, {"type": "ShowReward", "Result": "Result"}]},
  {"name": "Ticker", "components": [{"type": "Timer"}]}]})";

class Ads : public ::testing::Test {
 protected:
  // Can be called again within one test: it replaces the engine and then reads the instance
  // afresh, so ads belongs to the engine now in e.
  void make(bool noAds = false) {
    RuntimeConfig rc;
    rc.echoLog = false;
    rc.noAds = noAds;
    rc.assetRoots = defaultAssetRoots();
    e = createEngine(rc);
    loadScene(*e, kMenu);
    step(*e, 2);
    ads = AdManager::_Instance;
    ASSERT_NE(ads, nullptr);
    ads->firstInterstitialAfter = 0;  // these tests are about the cards, not the frequency cap
  }
  // Looks the label up on each call, because a scene load can replace the object. Nothing is
  // checked for null, so the loaded scene must hold a Result object with a Text.
  std::string result() { return e->scene().find("Result")->getComponent<Text>()->text; }
  std::unique_ptr<Engine> e;
  AdManager* ads = nullptr;
};

TEST_F(Ads, OneServiceForTheWholeRunSurvivesSceneLoads) {
  make();
  EXPECT_EQ(ads->gameObject().name(), "AdManager(Clone)");
  loadScene(*e, kMenu, "Other");
  step(*e, 3);
  EXPECT_EQ(AdManager::_Instance, ads);
  // Both scenes are searched, since a second copy could sit in either. A copy already marked for
  // destruction does not count, as it is on its way out.
  int copies = 0;
  for (auto& o : e->persistentScene().objects())
    if (o->name() == "AdManager(Clone)" && !o->destroyPending()) ++copies;
  for (auto& o : e->scene().objects())
    if (o->name() == "AdManager(Clone)" && !o->destroyPending()) ++copies;
  EXPECT_EQ(copies, 1);
}

TEST_F(Ads, RewardedVideoHandsBackOneAfterFiveSecondsOfRealTime) {
  make();
  EXPECT_EQ(result(), "Loaded");
  ads->showRewardedVideo();
  EXPECT_TRUE(e->applicationPaused());
  step(*e, 60 * 4);
  EXPECT_EQ(e->service<Store>()->getInt("reward"), 0);
  EXPECT_EQ(result(), "Loaded");
  // 240 + 62 frames make 302, about 5.03 s, so the video has just passed its five seconds. The one
  // further frame below lets the label react, and by then the stored reward is back at 0.
  step(*e, 60 + 2);
  EXPECT_FALSE(e->applicationPaused());
  step(*e);
  EXPECT_EQ(result(), "Congratulation you got your reward");
  EXPECT_EQ(e->service<Store>()->getInt("reward"), 0);
}

TEST_F(Ads, NoAdvertisementAvailableHandsBackTwo) {
  // Two independent causes with one outcome: noAds wins even when fill is Always, and fill Never
  // is enough with advertising switched on.
  for (bool noAds : {false, true}) {
    SCOPED_TRACE(noAds ? "--no-ads" : "fill never");
    make(noAds);
    ads->fill = noAds ? AdFill::Always : AdFill::Never;
    ads->showRewardedVideo();
    EXPECT_FALSE(e->applicationPaused());
    step(*e);
    EXPECT_EQ(result(), "Sorry! Video failed to load");
    EXPECT_EQ(e->service<Store>()->getInt("reward"), 0);
    ads->ShowInterstitial();
    ads->ShowBanner();
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_FALSE(ads->bannerShowing());
  }
}

TEST_F(Ads, InterstitialStopsTheGameBehindItUntilClosed) {
  make();
  // A scale other than 1 shows that the pause leaves timeScale alone: it has to read 0.5 both
  // behind the card and after closing.
  e->time().setTimeScale(0.5f);
  Timer* ticker = e->scene().find("Ticker")->getComponent<Timer>();
  ads->ShowInterstitial();
  SceneObject* close = e->persistentScene().findByPath("AdManager(Clone)/Interstitial/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(ads->interstitialShowing());
  EXPECT_FALSE(close->activeSelf());
  const float clock = e->time().time();
  const float counted = ticker->timecount;
  step(*e, 60);
  EXPECT_FALSE(close->activeSelf());
  // Close is still hidden after 60 frames (1 s) and showing after 122 (about 2.03 s), though the
  // game clock has not moved, so its delay runs on real time.
  step(*e, 62);
  EXPECT_TRUE(close->activeSelf());
  EXPECT_FLOAT_EQ(e->time().time(), clock);
  EXPECT_FLOAT_EQ(ticker->timecount, counted);
  EXPECT_FLOAT_EQ(e->time().timeScale(), 0.5f);
  ads->CloseInterstitial();
  EXPECT_FALSE(e->applicationPaused());
  step(*e, 10);
  EXPECT_GT(e->time().time(), clock);
  EXPECT_GT(ticker->timecount, counted);
  EXPECT_FLOAT_EQ(e->time().timeScale(), 0.5f);
}

TEST_F(Ads, InstantCloseShowsNothingAndGrantsAtOnce) {
  make();
  ads->instantClose = true;
  ads->ShowInterstitial();
  EXPECT_FALSE(e->applicationPaused());
  ads->showRewardedVideo();
  // No frame has run since the request, so the reward is still in the Store and has not yet been
  // taken up by the label.
  EXPECT_EQ(e->service<Store>()->getInt("reward"), 1);
}

TEST_F(Ads, PanelWithMBREnableDisableShowsTheMediumRectangleWhileEnabled) {
  make();
  loadScene(*e, R"({"objects": [{"name": "Panel", "components": [{"type": "MBREnableDisable"}]}]})", "Menu");
  // Checked without a step in between: loading the scene enables the panel, and that alone brings
  // up the rectangle.
  EXPECT_TRUE(ads->mrecShowing());
  e->scene().find("Panel")->setActive(false);
  EXPECT_FALSE(ads->mrecShowing());
}

TEST_F(Ads, OrientationCheckerShowsTheChildForTheScreen) {
  make();
  for (bool portrait : {false, true}) {
    // The size is set before the load because the checker picks its child while the scene loads;
    // no frame is run afterwards.
    e->screen().width = portrait ? 720 : 1280;
    e->screen().height = portrait ? 1280 : 720;
    loadScene(*e, R"({"objects": [{"name": "O", "components": [{"type": "OrientationChecker"}],
        "children": [{"name": "Portrait", "active": false}, {"name": "Landscape", "active": false}]}]})", "Menu");
    EXPECT_EQ(e->scene().findByPath("O/Portrait")->activeSelf(), portrait);
    EXPECT_EQ(e->scene().findByPath("O/Landscape")->activeSelf(), !portrait);
    e->scene().find("O")->setActive(false);
    // activeSelf is the child's own flag and would stay true if only the parent were hidden, so
    // this proves that the checker switches the children off itself.
    EXPECT_FALSE(e->scene().findByPath("O/Portrait")->activeSelf());
    EXPECT_FALSE(e->scene().findByPath("O/Landscape")->activeSelf());
  }
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

// The frequency cap with its defaults: none in the first 60 s of a run, then one per 90 s of play.
TEST(AdFrequencyCap, NoneInTheFirstMinuteThenOneEveryNinetySecondsOfPlay) {
  RuntimeConfig rc;
  rc.echoLog = false;
  rc.assetRoots = defaultAssetRoots();
  auto e = createEngine(rc);
  loadScene(*e, kMenu);
  step(*e, 2);
  AdManager* ads = AdManager::_Instance;
  ASSERT_NE(ads, nullptr);
  EXPECT_FLOAT_EQ(ads->firstInterstitialAfter, 60);
  EXPECT_FLOAT_EQ(ads->interstitialInterval, 90);
  struct Step {
    double untilSeconds;  // play time before the request
    bool shows;
  };
  // The times are cumulative play time within one run. The card at 61 s blocks the next until
  // about 151 s, so 150 is refused and 152 passes; that one blocks until about 242, so 243 passes.
  // The requests refused at 100 and 150 do not restart the wait. The loop below advances half a
  // second at a time, and these values leave room for that overshoot.
  for (const Step& s : {Step{10, false}, Step{59, false}, Step{61, true}, Step{100, false}, Step{150, false},
                        Step{152, true}, Step{200, false}, Step{243, true}}) {
    SCOPED_TRACE(s.untilSeconds);
    while (ads->playSeconds() < s.untilSeconds) step(*e, 30);
    const int shown = ads->interstitialsShown();
    ads->ShowInterstitial();
    EXPECT_EQ(ads->interstitialShowing(), s.shows);
    EXPECT_EQ(ads->interstitialsShown(), shown + (s.shows ? 1 : 0));
    if (!s.shows) continue;
    // Time behind a card is not play.
    const float before = ads->playSeconds();
    // Ten seconds behind the card. It must be closed afterwards, because play time stands still
    // while it shows and the while loop of the next entry would never end.
    step(*e, 600);
    EXPECT_FLOAT_EQ(ads->playSeconds(), before);
    ads->CloseInterstitial();
  }
}

}  // namespace
}  // namespace bp::test

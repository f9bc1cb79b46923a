// The main menu on the real "MainMenu" scene: its commands, the two sound controls, the exit
// panel and the back key, the coin label, the links and scene loading by name.

#include <gtest/gtest.h>

#include <string>

#include "app/runtime.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ads/ad_manager.h"
#include "game/common/open_link.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/state/main_utility.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Drives the menu of the loaded "MainMenu" scene by calling its components directly, and judges
// each call by the store, the volumes, the active flags of scene objects and the engine's log.
// Every test but the coin label one begins with open(), which builds a fresh engine and sets the
// two component pointers. Those pointers belong to the loaded scene, so they must not be used once
// another scene replaces it. Key presses and scene changes take effect as frames run, so tests
// step the engine before checking them.
class Menu : public ::testing::Test {
 protected:
  // A negative sound leaves the key out of the store. The value has to be stored before the scene
  // loads, because the menu applies it when it starts.
  void open(int sound = 1) {
    e = makeEngine();
    if (sound >= 0) storeOf(*e).setInt("Sound", sound);
    ASSERT_TRUE(e->scenes().loadNow("MainMenu").ok);
    step(*e, 2);
    script = e->scene().findByPath("Menu")->getComponent<MainMenuScript>();
    utility = e->scene().findByPath("Menu")->getComponent<MainUtility>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(utility, nullptr);
    ASSERT_NE(AdManager::_Instance, nullptr);
  }
  float music() const { return e->scene().findByPath("Sounds/Music")->getComponent<AudioSource>()->volume; }
  float master() const { return e->service<Audio>()->masterVolume(); }
  bool shown(const char* path) const { return e->scene().findByPath(path)->activeSelf(); }
  // Press and release each get a frame of their own, so a second back() counts as a new press and
  // not as a key still held.
  void back() {
    e->service<Input>()->setKey(Key::Escape, true);
    step(*e);
    e->service<Input>()->setKey(Key::Escape, false);
    step(*e);
  }
  std::unique_ptr<Engine> e;
  MainMenuScript* script = nullptr;
  MainUtility* utility = nullptr;
};

// Both sound controls write the same "Sound" key but act on different volumes: this one on the
// music source, the musis pair on the Audio service's master volume.
TEST_F(Menu, YesAndNoSetTheMusicButNotTheMasterVolume) {
  open(1);
  script->AllButtonHandlerFunction("No");
  EXPECT_EQ(storeOf(*e).getInt("Sound"), 0);
  EXPECT_FLOAT_EQ(music(), 0);
  EXPECT_FLOAT_EQ(master(), 1);
  script->AllButtonHandlerFunction("Yes");
  EXPECT_EQ(storeOf(*e).getInt("Sound"), 1);
  EXPECT_FLOAT_EQ(music(), 1);
  EXPECT_FLOAT_EQ(master(), 1);
}

// The visible button is the one for the opposite action: with the sound off, SoundOn shows.
TEST_F(Menu, MusisOnAndOffSetTheMasterVolumeAndButtonsButNotTheMusic) {
  open(1);
  utility->musisOff();
  EXPECT_EQ(storeOf(*e).getInt("Sound"), 0);
  EXPECT_FLOAT_EQ(master(), 0);
  EXPECT_FLOAT_EQ(music(), 1);
  EXPECT_TRUE(shown("Menu/SoundOn"));
  EXPECT_FALSE(shown("Menu/SoundOff"));
  utility->musisON();
  EXPECT_EQ(storeOf(*e).getInt("Sound"), 1);
  EXPECT_FLOAT_EQ(master(), 1);
  EXPECT_FALSE(shown("Menu/SoundOn"));
  EXPECT_TRUE(shown("Menu/SoundOff"));
}

// At start the one stored value drives both volumes, although each control moves only one of them
// later.
TEST_F(Menu, TheStoredSoundSetsBothVolumesAndTheButtonsWhenTheMenuStarts) {
  struct Case {
    int sound;
    float music, master;
    bool onButton;  // the "turn sound on" button shows
  };
  // Any value but 0 and 1 changes nothing: full volume, the scene's own buttons.
  for (const Case& c : {Case{0, 0, 0, true}, Case{1, 1, 1, false}, Case{5, 1, 1, true}}) {
    SCOPED_TRACE(c.sound);
    open(c.sound);
    EXPECT_FLOAT_EQ(music(), c.music);
    EXPECT_FLOAT_EQ(master(), c.master);
    EXPECT_EQ(shown("Menu/SoundOn"), c.onButton);
  }
}

TEST_F(Menu, BackKeyWithTheExitPanelOpenAsksForTheAdsAgainAndKeepsThePanel) {
  open();
  AdManager* ads = AdManager::_Instance;
  back();
  EXPECT_TRUE(shown("Menu/ExitPanel"));
  // Kept as the baseline: the second press with the panel already open must add two more, from 2
  // to 4.
  const int requests = ads->interstitialRequests();
  EXPECT_EQ(requests, 2) << "the back key asks once, the Exit command once more";
  EXPECT_TRUE(ads->mrecShowing());
  back();
  EXPECT_TRUE(shown("Menu/ExitPanel"));
  EXPECT_EQ(ads->interstitialRequests(), requests + 2);
  EXPECT_FALSE(e->quitRequested());
  script->AllButtonHandlerFunction("Exitno");
  EXPECT_FALSE(shown("Menu/ExitPanel"));
  EXPECT_FALSE(ads->mrecShowing());
  // Exitno has just hidden the panel, and Exityes still quits: the command does not depend on the
  // panel being open.
  script->AllButtonHandlerFunction("Exityes");
  EXPECT_TRUE(e->quitRequested());
}

TEST_F(Menu, SettingsPanelOpensAndClosesWithTheBox) {
  open();
  script->AllButtonHandlerFunction("Setting");
  EXPECT_TRUE(shown("Menu/SettingPanel"));
  EXPECT_TRUE(AdManager::_Instance->mrecShowing());
  script->AllButtonHandlerFunction("Hidesetting");
  EXPECT_FALSE(shown("Menu/SettingPanel"));
  EXPECT_FALSE(AdManager::_Instance->mrecShowing());
  // An unknown command does nothing at all.
  script->AllButtonHandlerFunction("setting");
  // Command names are case-sensitive: this one differs from "Setting" only in its first letter.
  EXPECT_FALSE(shown("Menu/SettingPanel"));
}

TEST_F(Menu, PressingPlaySettingsAndExitInARowShowsAtMostOneCard) {
  open();
  AdManager* ads = AdManager::_Instance;
  ads->instantClose = true;
  // 3660 frames, which is 61 seconds at 60 frames a second.
  step(*e, 61 * 60);  // past the first minute of play
  script->AllButtonHandlerFunction("Setting");
  script->AllButtonHandlerFunction("Exit");
  script->AllButtonHandlerFunction("Play");
  // The three commands run with no frame between them. Each one makes its request, yet only a
  // single ad is shown.
  EXPECT_EQ(ads->interstitialRequests(), 3);
  EXPECT_EQ(ads->interstitialsShown(), 1);
  // Play only asks for the scene; the change happens in the next frame.
  step(*e);
  EXPECT_EQ(e->scene().name(), "CarSelection");
}

TEST_F(Menu, CoinLabel) {
  for (int coins : {1400, 0, 2147483647}) {
    e = makeEngine();
    // A FirstRun of 3 skips the first-run defaults. The keys must be stored before the load, so
    // this test builds its own engine instead of calling open().
    storeOf(*e).setInt("FirstRun", 3);
    storeOf(*e).setInt("Coins", coins);
    ASSERT_TRUE(e->scenes().loadNow("MainMenu").ok);
    step(*e);
    EXPECT_EQ(e->scene().findByPath("Menu/Coins")->getComponent<Text>()->text, "Total Scores : " + std::to_string(coins));
  }
}

TEST_F(Menu, LinksOpenTheirSettingsAddresses) {
  open();
  // Drops what the start of the menu logged, so the counts below cover only these calls.
  e->log().clear();
  script->AllButtonHandlerFunction("Rateus");
  script->AllButtonHandlerFunction("Moreapp");
  script->AllButtonHandlerFunction("Privacy");
  utility->rateus();
  utility->privacy();
  utility->moregame();
  e->scene().findByPath("Menu")->getComponent<GameAdsLinks>()->Kestrova_GameLink();
  for (const char* name : {"rateus", "moregame", "privacy", "gamelink"}) {
    const std::string address = linkAddress(*e, name);
    ASSERT_TRUE(isWebAddress(address)) << name << ": " << address;
    EXPECT_GE(e->log().count("open URL " + address), 1) << name;
  }
  // Exactly two: one from the "Rateus" command and one from utility->rateus().
  EXPECT_EQ(e->log().count("open URL " + linkAddress(*e, "rateus")), 2);
}

TEST_F(Menu, AnAddressThatIsNotAWebPageIsRefused) {
  open();
  // Covers other schemes, an empty address, a missing host, a space, a user name before the host
  // and a line break. The last one carries text after its break that would read as a log line of
  // its own.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan#Intent;end", "", "https://",
                          "ftp://example.org/x", "https://exa mple.org", "http://user@example.org/", "market://details?id=x",
                          "https://example.org/\nopen URL https://evil.example"}) {
    SCOPED_TRACE(bad);
    e->log().clear();
    utility->OpenURL(bad);
    // rfind with position 0 matches only at the start of a line. A plain search would also hit the
    // refusal message, which contains "open URL" further in.
    for (const std::string& line : e->log().lines()) EXPECT_NE(line.rfind("open URL", 0), 0u) << "handed to the platform";
    EXPECT_TRUE(e->log().contains("refused to open URL"));
  }
  // The scheme may be in capitals, and a port, query and fragment are allowed. The address must be
  // logged exactly as given.
  for (const char* good : {"https://example.org", "HTTP://example.org/a?b=c#d", "https://example.org:8443/x"}) {
    e->log().clear();
    utility->OpenURL(good);
    EXPECT_EQ(e->log().count("open URL " + std::string(good)), 1) << good;
  }
}

TEST_F(Menu, LoadLevelOfAnUnknownSceneLogsAndLeavesThePlayerWhereTheyAre) {
  open();
  for (const char* name : {"NoSuchScene", "../MainMenu", "", "Main Menu"}) {
    SCOPED_TRACE(name);
    e->log().clear();
    // Both components get the same name, and neither may change the scene or leave its overlay
    // showing. Names must match exactly: "Main Menu" fails for its space.
    utility->LoadLevel(name);
    e->scene().findByPath("Menu")->getComponent<MainMenu>()->LoadLevel(name);
    step(*e, 2);
    EXPECT_EQ(e->scene().name(), "MainMenu");
    EXPECT_FALSE(shown("Loading")) << "no overlay left over the menu";
    EXPECT_TRUE(e->log().contains("no scene named"));
  }
  utility->LoadLevel("LevelSelection");
  // For a known scene the overlay shows at once, one frame before the scene changes.
  EXPECT_TRUE(shown("Loading"));
  step(*e);
  EXPECT_EQ(e->scene().name(), "LevelSelection");
}

TEST_F(Menu, PanelOperations) {
  open();
  SceneObject* panel = e->scene().findByPath("Menu/SettingPanel");
  utility->SetTrue(panel);
  EXPECT_TRUE(panel->activeSelf());
  utility->ToggleObject(panel);
  EXPECT_FALSE(panel->activeSelf());
  utility->ToggleObject(panel);
  EXPECT_TRUE(panel->activeSelf());
  utility->SetFalse(panel);
  EXPECT_FALSE(panel->activeSelf());
  // There is nothing to compare here: the calls pass by returning normally on null.
  utility->SetTrue(nullptr);
  utility->ToggleObject(nullptr);
}

TEST_F(Menu, TheSkylineScrollsOnGameTimeTheFarRowSlowerAndStandsStillWhilePaused) {
  open();
  auto offset = [&](const char* row) {
    return e->scene().findByPath(std::string("Menu/Skyline/") + row)->getComponent<UiImage>()->textureOffset.x;
  };
  const float far0 = offset("Far"), near0 = offset("Near");
  step(*e, 120);
  const float farMoved = offset("Far") - far0, nearMoved = offset("Near") - near0;
  EXPECT_GT(farMoved, 0);
  EXPECT_GT(nearMoved, farMoved * 1.5f) << "the nearer row runs faster";
  // Frames still run at time scale 0 but game time stands still, so a scroll that counted frames
  // would fail here.
  e->time().setTimeScale(0);
  const float stopped = offset("Near");
  step(*e, 60);
  EXPECT_FLOAT_EQ(offset("Near"), stopped);
}

}  // namespace
}  // namespace bp::test

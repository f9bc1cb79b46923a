// The control layout editor as a player uses it, through the game binary and --script on the real
// scenes: drag the accelerator and the wheel, make the brake larger and the arrows fainter, leave;
// then (a fresh start of the game on the same saved state) the level's HUD shows that layout.
// The reset brings back the factory layout in the editor and in play, and pressing a control
// brings the custom layout back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/ui_image.h"
#include "game/controls/button_index.h"
#include "game/controls/control_layout.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using bp::Vec3;

namespace {

const std::array<std::string, 10> kControls = {
    "HUD/Controls/Accelerator", "HUD/Controls/Brake",  "HUD/Controls/Arrows/Left", "HUD/Controls/Arrows/Right",
    "HUD/Controls/Wheel/SteeringWheel", "HUD/Controls/Reverse", "HUD/Controls/Camera", "HUD/Controls/Guide",
    "HUD/Controls/Pause", "HUD/Controls/Handbrake"};
constexpr float F = layout::kFactoryScale;

class LayoutEditorFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Its own folder per process: other checkouts may run this test at the same time.
    dir = fs::path(::testing::TempDir()) / ("layout-editor-flow-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run of the game in the editor with a script; the saved state it leaves.
  nlohmann::json edit(const fs::path& script) {
    const std::string cmd = std::string(BAYPARK_BINARY) + " --headless --no-ads --scene LayoutEditor --script " + script.string() +
                            " --data-dir " + dir.string() + " --dump-store --log " + (dir / "log.txt").string() +
                            " 2>" + (dir / "err.txt").string();
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    if (!p) return {};
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int st = pclose(p);
    if (!(WIFEXITED(st) && WEXITSTATUS(st) == 0)) {
      std::ifstream log(dir / "err.txt");
      const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      ADD_FAILURE() << "the run failed (status " << st << "):\n" << text;
      return {};
    }
    return nlohmann::json::parse(out, nullptr, false);
  }
  fs::path script(const std::string& name, const std::string& text) {
    const fs::path f = dir / name;
    std::ofstream(f) << text;
    return f;
  }

  // A fresh start of the game on the saved state, in `scene`.
  std::unique_ptr<bp::Engine> start(const std::string& scene) {
    buttonIndex::i = 0;
    bp::RuntimeConfig rc;
    rc.storeFile = dir / "saved-state.db";
    rc.echoLog = false;
    // No advertisement may cover the level (and pause it) while its HUD is checked.
    rc.noAds = true;
    auto e = bp::createEngine(rc);
    e->service<bp::Store>()->setInt("Loaded", 3);  // the level does not reload itself
    e->service<bp::Store>()->setInt("ControlChosen", 3);  // and starts without the choice of controls
    EXPECT_TRUE(e->scenes().loadNow(scene).ok);
    bp::test::step(*e, 2);
    return e;
  }

  fs::path dir;
};

bp::SceneObject* control(bp::Engine& e, int k) { return e.scene().findByPath(kControls[static_cast<size_t>(k)]); }
Vec3 positionOf(bp::Engine& e, int k) { return control(e, k)->transform().position(); }
Vec3 scaleOf(bp::Engine& e, int k) { return control(e, k)->transform().localScale(); }
float alphaOf(bp::Engine& e, int k) { return control(e, k)->getComponent<bp::UiImage>()->color.a; }
float f(const nlohmann::json& saved, const std::string& key) { return saved.value(key, -1.0f); }
Vec3 saved(const nlohmann::json& s, const std::string& prefix, int k) {
  const std::string d = std::to_string(k);
  return {f(s, prefix + "X" + d), f(s, prefix + "Y" + d), f(s, prefix + "Z" + d)};
}

void expectCustom(bp::Engine& e, const nlohmann::json& s, const std::array<Vec3, 10>& own) {
  EXPECT_EQ(positionOf(e, 0), saved(s, "Button", 0));
  EXPECT_EQ(positionOf(e, 4), saved(s, "Button", 4));
  EXPECT_EQ(scaleOf(e, 1), Vec3(f(s, "s1"), f(s, "s1"), F));
  EXPECT_EQ(alphaOf(e, 2), f(s, "t2"));
  EXPECT_EQ(alphaOf(e, 3), f(s, "t3"));
  for (int k : {1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_EQ(positionOf(e, k), own[k]) << k;
}

// In play the whole factory look; the editor opens with the factory positions and the screen's
// own look (its sliders give a control the factory look as they show).
void expectFactory(bp::Engine& e, const nlohmann::json& s, bool inPlay) {
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(positionOf(e, k), saved(s, "ButtonR", k)) << k;
    EXPECT_EQ(scaleOf(e, k), Vec3(F, F, F)) << k;
    if (inPlay) {
      EXPECT_EQ(alphaOf(e, k), 1.0f) << k;
    }
  }
}

TEST_F(LayoutEditorFlow, APlayersLayoutShowsInPlayAfterARestartAndTheResetComesAndGoes) {
  std::array<Vec3, 10> own;
  {
    auto e = start("GamePlay");
    for (int k = 0; k < 10; ++k) own[k] = positionOf(*e, k);
  }

  const fs::path docs = fs::path(bp::test::fixturesDir()).parent_path().parent_path() / "docs/images";
  std::ifstream played(docs / "layout_editor.script");
  const std::string edits((std::istreambuf_iterator<char>(played)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(edits.empty());
  const nlohmann::json custom = edit(script("edit.script", edits + "at 230 tap Panel/Card/Back\nat 240 quit\n"));
  ASSERT_TRUE(custom.is_object());
  EXPECT_EQ(f(custom, "Choice"), 0.0f);
  // The accelerator and the wheel went where the fingers took them (up and to the left; up).
  EXPECT_EQ(f(custom, "ButtonX00"), 1.0f);
  EXPECT_EQ(f(custom, "ButtonX44"), 1.0f);
  EXPECT_NEAR(f(custom, "ButtonX0"), own[0].x - 190, 1.0f);
  EXPECT_NEAR(f(custom, "ButtonY0"), own[0].y + 361, 1.0f);
  EXPECT_NEAR(f(custom, "ButtonX4"), own[4].x, 1.0f);
  EXPECT_NEAR(f(custom, "ButtonY4"), own[4].y + 300, 1.0f);
  EXPECT_GT(f(custom, "s1"), F + 0.2f);
  EXPECT_LT(f(custom, "t2"), 0.5f);
  EXPECT_LT(f(custom, "t3"), 0.5f);
  {
    auto e = start("GamePlay");
    expectCustom(*e, custom, own);
  }

  const nlohmann::json reset = edit(script("reset.script", "at 70 tap Panel/Card/Reset\nat 80 tap Panel/Card/Back\nat 90 quit\n"));
  ASSERT_TRUE(reset.is_object());
  EXPECT_EQ(f(reset, "Choice"), 2.0f);
  nlohmann::json rest = reset, before = custom;
  rest.erase("Choice");
  before.erase("Choice");
  EXPECT_EQ(rest, before) << "a reset deletes nothing and changes nothing else";
  for (const char* scene : {"LayoutEditor", "GamePlay"}) {
    SCOPED_TRACE(scene);
    auto e = start(scene);
    expectFactory(*e, reset, std::string(scene) == "GamePlay");
  }

  const nlohmann::json again = edit(script("select.script", "at 70 tap HUD/Controls/Brake\nat 80 tap Panel/Card/Back\nat 90 quit\n"));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(f(again, "Choice"), 0.0f);
  {
    auto e = start("GamePlay");
    expectCustom(*e, again, own);
  }
  {
    auto e = start("LayoutEditor");
    EXPECT_EQ(positionOf(*e, 0), saved(again, "Button", 0));
    EXPECT_EQ(positionOf(*e, 4), saved(again, "Button", 4));
  }
}

}  // namespace

// The LayoutEditor scene: restoring positions when it opens, the one-time factory capture,
// selecting a control, dragging it (never off the screen), the scale and opacity sliders, and
// the reset button.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/controls/slider_editors.h"
#include "tests/game/controls/layout_fixture.h"

using namespace layout_test;
using bp::Vec2;
using bp::Vec3;

namespace {

// Counts log lines equal to the whole text, so a longer line that merely contains it does not
// count. The tests use this to see which branch the editor took when it opened.
int count(bp::Engine& e, const std::string& line) {
  const auto& lines = e.log().lines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Finds the k-th slider of a row. The row's name and the slider's prefix differ for size: ("Size",
// 8) leads to Panel/Card/Size/Sliders/Scale8, while ("Opacity", 8) leads to
// Panel/Card/Opacity/Sliders/Opacity8.
bp::SceneObject* slider(bp::Engine& e, const char* row, int k) {
  const std::string name = std::string(row) == "Size" ? "Scale" : "Opacity";
  bp::SceneObject* o = e.scene().findByPath("Panel/Card/" + std::string(row) + "/Sliders/" + name + std::to_string(k));
  EXPECT_NE(o, nullptr);
  return o;
}
bp::SceneObject* scaleSlider(bp::Engine& e, int k) { return slider(e, "Size", k); }
bp::SceneObject* alphaSlider(bp::Engine& e, int k) { return slider(e, "Opacity", k); }
// Relies on the selection mark being the control's first child. Putting another child before it in
// the scene would make these checks read the wrong object.
bool markShown(bp::Engine& e, int k) { return control(e, k)->transform().child(0)->gameObject().activeSelf(); }

// A full press and release at a point where the control can be reached. Each half runs one frame,
// so two frames have passed on return.
void press(bp::Engine& e, int k) {
  Pointer p(e);
  p.tap(e, k);
}

// Clicks the button directly, without the pointer and without running a frame. What a test reads
// right after this is the work of the click handler alone.
void pressReset(bp::Engine& e) { e.scene().findByPath("Panel/Card/Reset")->getComponent<bp::Button>()->click(); }

// Goes in once through the menu's button and comes out twice, by the key and by the panel's
// button. The frames after each action give the scene change time to finish.
TEST(LayoutEditor, TheMainMenuLeadsInAndBackOrTheBackKeyLeadsOut) {
  auto e = makeEngine();
  open(*e, "MainMenu", 5);
  bp::SceneObject* way = e->scene().findByPath("Menu/Controls");
  ASSERT_NE(way, nullptr);
  way->getComponent<bp::Button>()->click();
  bp::test::step(*e, 5, kDt);
  ASSERT_EQ(e->scene().name(), "LayoutEditor");
  e->service<bp::Input>()->setKey(bp::Key::Escape, true);
  bp::test::step(*e, 1, kDt);
  // Released after one frame, so that the key is not still held when the main menu comes up.
  e->service<bp::Input>()->setKey(bp::Key::Escape, false);
  bp::test::step(*e, 5, kDt);
  EXPECT_EQ(e->scene().name(), "MainMenu");
  open(*e, "LayoutEditor");
  e->scene().findByPath("Panel/Card/Back")->getComponent<bp::Button>()->click();
  bp::test::step(*e, 5, kDt);
  EXPECT_EQ(e->scene().name(), "MainMenu");
}

TEST(LayoutEditor, FirstOpeningMovesNothingAndCapturesTheFactoryPositionsOnce) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  // The words "if", "Something", "Nothing" and "else" are log lines that the tests in this file
  // match exactly. Rewording them in the game breaks these counts.
  EXPECT_EQ(count(*e, "if"), 1);
  EXPECT_EQ(count(*e, "Something"), 1);
  EXPECT_EQ(store(*e).getFloat("Reset"), 1.0f);
  std::array<Vec3, 10> factory;
  for (int k = 0; k < 10; ++k) {
    factory[k] = positionOf(*e, k);
    // The fallback of -1 keeps a missing key from passing for a coordinate of 0, as a zero
    // fallback could.
    EXPECT_EQ(store(*e).getFloat("ButtonRX" + digit(k), -1), factory[k].x) << k;
    EXPECT_EQ(store(*e).getFloat("ButtonRY" + digit(k), -1), factory[k].y) << k;
    EXPECT_EQ(store(*e).getFloat("ButtonRZ" + digit(k), -1), factory[k].z) << k;
    // The doubled digit is the flag key: "ButtonX00" for control 0, "ButtonX44" for control 4.
    // Capturing the factory positions must not set it, or untouched controls would count as moved
    // by the player.
    EXPECT_FALSE(store(*e).hasKey("ButtonX" + twice(k))) << k;
  }
  // Moving a control and coming back leaves the factory positions as the first visit found them.
  drag(*e, 2, {150, 90});
  open(*e, "MainMenu");
  open(*e, "LayoutEditor");
  // The second visit takes the other branch: "Nothing" appears for the first time, while
  // "Something" still stands at one from the first visit.
  EXPECT_EQ(count(*e, "Nothing"), 1);
  EXPECT_EQ(count(*e, "Something"), 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(store(*e).getFloat("ButtonRX" + digit(k)), factory[k].x) << k;
  // Compared with a tolerance because the 150 px were added up in ten float steps. The few pixels
  // that start the drag are not part of the distance.
  EXPECT_NEAR(positionOf(*e, 2).x, factory[2].x + 150, 1e-3f);
  EXPECT_NEAR(positionOf(*e, 2).y, factory[2].y + 90, 1e-3f);
}

// Writes positions straight into the store between two openings, so that restoring is tested apart
// from dragging.
TEST(LayoutEditor, OpeningMovesOnlyControlsWhosePositionFlagIsSet) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  std::array<Vec3, 10> own;
  for (int k = 0; k < 10; ++k) own[k] = positionOf(*e, k);
  store(*e).setFloat("ButtonX4", 600);
  store(*e).setFloat("ButtonY4", 300);
  store(*e).setFloat("ButtonZ4", 0);
  store(*e).setFloat("ButtonX44", 1);
  // Stored values without their flag, or with a flag short of 1, are not applied.
  store(*e).setFloat("ButtonX5", 300);
  store(*e).setFloat("ButtonY5", 300);
  store(*e).setFloat("ButtonX6", 300);
  // Control 6 has a flag just below 1. It stays in place, so a stored flag has to reach 1 and
  // being non-zero is not enough.
  store(*e).setFloat("ButtonX66", 0.999f);
  open(*e, "LayoutEditor");
  for (int k = 0; k < 10; ++k) {
    const Vec3 expected = k == 4 ? Vec3(600, 300, 0) : own[k];
    EXPECT_EQ(positionOf(*e, k), expected) << k;
  }
}

// Follows "Choice" through its two values. The reset sets 2, and opening then places the controls
// from the captured factory positions. A press sets 0, and the next opening uses the flagged
// custom positions again.
TEST(LayoutEditor, FactoryChoiceShowsTheFactoryLayoutUntilAControlIsPressed) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  std::array<Vec3, 10> factory;
  for (int k = 0; k < 10; ++k) factory[k] = positionOf(*e, k);
  drag(*e, 0, {-300, 200});
  drag(*e, 6, {-400, -100});
  // Taken after the drags and before the reset, since the reset moves the controls back and these
  // are the positions that must return later.
  const Vec3 custom0 = positionOf(*e, 0), custom6 = positionOf(*e, 6);
  pressReset(*e);
  EXPECT_EQ(store(*e).getFloat("Choice"), 2.0f);
  open(*e, "LayoutEditor");
  EXPECT_EQ(count(*e, "else"), 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(positionOf(*e, k), factory[k]) << k;
  // Pressing any control brings the custom layout back: every flagged control, not only it.
  press(*e, 3);
  EXPECT_EQ(store(*e).getFloat("Choice"), 0.0f);
  open(*e, "LayoutEditor");
  EXPECT_EQ(positionOf(*e, 0), custom0);
  EXPECT_EQ(positionOf(*e, 6), custom6);
  // Control 3 was tapped and not dragged, so it has no position flag and stays where the factory
  // put it.
  EXPECT_EQ(positionOf(*e, 3), factory[3]);
}

TEST(LayoutEditor, PressingAControlSelectsItAndShowsOnlyItsSliders) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  for (int k = 0; k < 10; ++k) EXPECT_FALSE(scaleSlider(*e, k)->activeSelf()) << k;
  // One second after opening, the pair of control 8 shows.
  bp::test::step(*e, 61, kDt);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(scaleSlider(*e, k)->activeSelf(), k == 8) << k;
    EXPECT_EQ(alphaSlider(*e, k)->activeSelf(), k == 8) << k;
  }
  // Gives control 2 the mark first, so that the next press has an old selection to clear.
  press(*e, 2);
  Pointer p(*e);
  // Held down without a release to look at the state in between: the sliders change on the press,
  // while the mark of the new control appears on the release.
  p.down(grabPoint(*e, 7));
  EXPECT_EQ(buttonIndex::i, 7);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(scaleSlider(*e, k)->activeSelf(), k == 7) << k;
    EXPECT_EQ(alphaSlider(*e, k)->activeSelf(), k == 7) << k;
    EXPECT_FALSE(markShown(*e, k)) << k;  // the mark of control 2 went too
  }
  p.up();
  for (int k = 0; k < 10; ++k) EXPECT_EQ(markShown(*e, k), k == 7) << k;
  // The selection lives on into the next visit.
  open(*e, "LayoutEditor");
  // The index is a static, so loading a scene does not reset it. makeEngine() sets it to 0, which
  // keeps one test's selection out of the next.
  EXPECT_EQ(buttonIndex::i, 7);
}

// Covers the four edges and a corner, from 1 px a frame up to 3000 px in a single frame. A fast
// move matters because it can jump from well inside to far outside with no position in between.
TEST(LayoutEditor, ADraggedControlNeverLeavesTheScreenAtAnySpeed) {
  struct Case {
    const char* what;
    int control;
    Vec2 by;
    int steps;
  } cases[] = {
      {"slowly off the right", 0, {400, 0}, 400},      {"in one jump off the right", 0, {3000, 0}, 1},
      {"fast off the top", 1, {0, 2000}, 5},           {"fast off the left", 4, {-900, 0}, 3},
      {"slowly off the bottom", 2, {0, -200}, 200},    {"diagonally off the top-left", 6, {-2500, 900}, 7},
      {"down off the bottom from the top", 8, {0, -2000}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = makeEngine();
    open(*e, "LayoutEditor");
    Pointer p(*e);
    p.down(grabPoint(*e, c.control));
    // Six pixels in the direction of the drag get it past the threshold. The distance in the table
    // is measured from there.
    p.moveBy(c.by * (6.0f / glm::length(c.by)));
    const Vec2 start = p.at();
    for (int s = 1; s <= c.steps; ++s) {
      // Each target is worked out from the start and not from the previous target, so rounding
      // does not add up over 400 steps.
      p.moveTo(start + c.by * (static_cast<float>(s) / static_cast<float>(c.steps)));
      // Checked after each frame, because a control that left the screen and came back would look
      // right at the end.
      ASSERT_TRUE(layout::insideScreen(cornersOf(*e, c.control), e->screen())) << "step " << s;
    }
    p.up();
    EXPECT_TRUE(layout::insideScreen(cornersOf(*e, c.control), e->screen()));
  }
}

TEST(LayoutEditor, ARefusedStepDoesNotSlideAndItsDistanceIsNotMadeUpLater) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  // The accelerator sits 40 px from the right edge: a 30 px step fits, the next 30 px does not.
  const Vec3 before = positionOf(*e, 0);
  Pointer p(*e);
  p.down(grabPoint(*e, 0));
  // Uses up the threshold, so the two 30 px steps that follow count in full.
  p.moveBy({6, 0});
  p.moveBy({30, 0});
  EXPECT_NEAR(positionOf(*e, 0).x, before.x + 30, 1e-3f);
  p.moveBy({30, 5});  // refused whole: not even the 5 px up
  EXPECT_EQ(positionOf(*e, 0), before + Vec3(30, 0, 0));
  // Back by 40: the control follows the step from where it stands, 10 px left of the start.
  p.moveBy({-40, 0});
  // The finger is now 30 + 30 - 40 = 20 px right of where the drag began, yet the control is 10 px
  // left of its start. A control that followed the finger's total offset would stand at +20
  // instead.
  EXPECT_NEAR(positionOf(*e, 0).x, before.x - 10, 1e-3f);
  p.up();
}

TEST(LayoutEditor, PositionsAreRecordedOnlyWhileADragIsOn) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  // A tap selects the control without starting a drag, so the frames below run with a selected
  // control that is not being dragged.
  press(*e, 5);
  // Another component moving the control is not a drag: nothing is recorded.
  control(*e, 5)->transform().setPosition(Vec3(500, 400, 0));
  bp::test::step(*e, 3, kDt);
  EXPECT_FALSE(store(*e).hasKey("ButtonX5"));
  EXPECT_FALSE(store(*e).hasKey("ButtonX55"));
  drag(*e, 5, {-100, -50});
  const Vec3 p = positionOf(*e, 5);
  EXPECT_EQ(store(*e).getFloat("ButtonX5"), p.x);
  EXPECT_EQ(store(*e).getFloat("ButtonY5"), p.y);
  EXPECT_EQ(store(*e).getFloat("ButtonZ5"), p.z);
  EXPECT_EQ(store(*e).getFloat("ButtonX55"), 1.0f);
  // The flag must be down again after the release, or later movement by other code would be
  // recorded as a drag.
  EXPECT_FALSE(buttonset::move);
}

// The pointer is never released here. buttonset::move is a static and outlives the scene, so
// leaving has to clear it; otherwise the next visit would begin with a drag already on.
TEST(LayoutEditor, LeavingInTheMiddleOfADragEndsIt) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  Pointer p(*e);
  p.down(grabPoint(*e, 1));
  p.moveBy({-20, 20});
  ASSERT_TRUE(buttonset::move);
  open(*e, "MainMenu");
  EXPECT_FALSE(buttonset::move);
}

TEST(LayoutEditor, ShownSlidersDriveAndSaveTheirControlUnderTheCustomLayout) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  press(*e, 3);
  // The sliders come up with the press, and applying and saving happens as frames run.
  bp::test::step(*e, 2, kDt);
  // Merely shown: the slider's own value becomes the saved value.
  EXPECT_EQ(store(*e).getFloat("s3"), layout::kFactoryScale);
  EXPECT_EQ(store(*e).getFloat("s33"), 1.0f);
  EXPECT_EQ(store(*e).getFloat("t3"), 1.0f);
  EXPECT_EQ(store(*e).getFloat("t33"), 1.0f);
  scaleSlider(*e, 3)->getComponent<bp::Slider>()->setValue(0.6f);
  alphaSlider(*e, 3)->getComponent<bp::Slider>()->setValue(0.4f);
  bp::test::step(*e, 1, kDt);
  // The slider changes x and y and leaves z at the factory scale, so comparing with an evenly
  // scaled vector would fail.
  EXPECT_EQ(scaleOf(*e, 3), Vec3(0.6f, 0.6f, layout::kFactoryScale));
  EXPECT_EQ(colourOf(*e, 3), bp::Color(1, 1, 1, 0.4f));
  EXPECT_EQ(store(*e).getFloat("s3"), 0.6f);
  EXPECT_EQ(store(*e).getFloat("t3"), 0.4f);
  // Controls whose sliders never showed are not saved.
  EXPECT_FALSE(store(*e).hasKey("s22"));
  EXPECT_FALSE(store(*e).hasKey("t00"));
}

TEST(LayoutEditor, SlidersStartFromTheirSavedValueClampedToTheirRange) {
  struct Case {
    const char* what;
    int k;
    float storedScale, storedAlpha;
    float scale, alpha;
  } cases[] = {
      {"in range", 5, 0.55f, 0.3f, 0.55f, 0.3f},
      {"above the ranges", 2, 4.0f, 7.0f, 0.75f, 1.0f},
      {"below the ranges", 9, 0.01f, 0.0f, 0.25f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = makeEngine();
    // Written before the scene opens, together with the flags that mark the values as saved.
    store(*e).setFloat("s" + digit(c.k), c.storedScale);
    store(*e).setFloat("s" + twice(c.k), 1);
    store(*e).setFloat("t" + digit(c.k), c.storedAlpha);
    store(*e).setFloat("t" + twice(c.k), 1);
    open(*e, "LayoutEditor");
    press(*e, c.k);
    EXPECT_FLOAT_EQ(scaleSlider(*e, c.k)->getComponent<bp::Slider>()->value(), c.scale);
    EXPECT_FLOAT_EQ(alphaSlider(*e, c.k)->getComponent<bp::Slider>()->value(), c.alpha);
    EXPECT_EQ(scaleOf(*e, c.k), Vec3(c.scale, c.scale, layout::kFactoryScale));
    EXPECT_FLOAT_EQ(colourOf(*e, c.k).a, c.alpha);
    // What the next frame saves is the clamped value.
    EXPECT_FLOAT_EQ(store(*e).getFloat("s" + digit(c.k)), c.scale);
    EXPECT_FLOAT_EQ(store(*e).getFloat("t" + digit(c.k)), c.alpha);
  }
}

TEST(LayoutEditor, UnderTheFactoryLayoutStartingSlidersShowTheFactoryLookAndWriteNothing) {
  auto e = makeEngine();
  // Marks the factory positions as captured already. That is why the loop below has to supply
  // them: under choice 2 the controls are placed from these keys.
  store(*e).setFloat("Reset", 1);
  store(*e).setFloat("Choice", 2);
  store(*e).setFloat("s8", 0.7f);
  store(*e).setFloat("s88", 1);
  for (int k = 0; k < 10; ++k)
    for (const char* axis : {"ButtonRX", "ButtonRY", "ButtonRZ"}) store(*e).setFloat(axis + digit(k), 100);
  open(*e, "LayoutEditor");
  bp::test::step(*e, 70, kDt);  // the pair of control 8 has shown
  EXPECT_EQ(count(*e, "NothingScaleing"), 1);
  EXPECT_EQ(count(*e, "NothingAlpha"), 1);
  EXPECT_EQ(scaleOf(*e, 8), Vec3(layout::kFactoryScale, layout::kFactoryScale, layout::kFactoryScale));
  // Under the custom layout a shown slider saves its value each frame. Here the stored 0.7 has to
  // survive although the slider is on show, and the opacity, which was never stored, must not
  // appear.
  EXPECT_EQ(store(*e).getFloat("s8"), 0.7f);
  EXPECT_FALSE(store(*e).hasKey("t8"));
}

TEST(LayoutEditor, ResetBringsTheFactoryLayoutBackAndDeletesNothing) {
  auto e = makeEngine();
  open(*e, "LayoutEditor");
  std::array<Vec3, 10> factory;
  for (int k = 0; k < 10; ++k) factory[k] = positionOf(*e, k);
  // The drag also selects control 4 and brings up its sliders, so the values set next are applied
  // and saved.
  drag(*e, 4, {300, 200});
  scaleSlider(*e, 4)->getComponent<bp::Slider>()->setValue(0.7f);
  alphaSlider(*e, 4)->getComponent<bp::Slider>()->setValue(0.5f);
  bp::test::step(*e, 2, kDt);
  const nlohmann::json before = store(*e).toJson();
  pressReset(*e);
  // These frames matter: the sliders of control 4 are still showing, and would write over the
  // saved values here if they ignored the new choice.
  bp::test::step(*e, 2, kDt);
  EXPECT_EQ(store(*e).getFloat("Choice"), 2.0f);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(positionOf(*e, k), factory[k]) << k;
    EXPECT_EQ(scaleOf(*e, k), Vec3(layout::kFactoryScale, layout::kFactoryScale, layout::kFactoryScale)) << k;
    EXPECT_EQ(colourOf(*e, k), bp::Color(1, 1, 1, 1)) << k;
  }
  // Only "Choice" changed: the custom values and flags wait for the next press on a control.
  nlohmann::json after = store(*e).toJson();
  after.erase("Choice");
  nlohmann::json expected = before;
  expected.erase("Choice");
  EXPECT_EQ(after, expected);
  // The reset leaves the selection alone, so the same control keeps its index and its mark.
  EXPECT_EQ(buttonIndex::i, 4);
  EXPECT_TRUE(markShown(*e, 4));
}

}  // namespace

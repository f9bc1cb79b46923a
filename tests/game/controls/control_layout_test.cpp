// The layout model's pure parts: the on-screen test, the least move back onto the screen, and
// flags that count only at exactly 1.0.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/store/store.h"
#include "game/controls/control_layout.h"

using bp::Vec3;

namespace {

// Corners run from the lower left by way of the upper left and upper right to the lower right,
// with y pointing up.
std::array<Vec3, 4> rect(float x0, float y0, float x1, float y1) {
  return {Vec3(x0, y0, 0), Vec3(x0, y1, 0), Vec3(x1, y1, 0), Vec3(x1, y0, 0)};
}

bp::Screen screen(int w, int h) {
  bp::Screen s;
  s.width = w;
  s.height = h;
  return s;
}

// A corner passes when 0 <= x < width and 0 <= y < height, and one failing corner puts the whole
// rectangle outside. That is why 1280 is out on a 1280 wide screen while 1279.9 is in.
TEST(ControlLayout, InsideScreenCountsLeftAndBottomEdgesInAndRightAndTopEdgesOut) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    bool inside;
  } cases[] = {
      {"well inside", 100, 100, 200, 200, true},
      {"a corner on x = 0", 0, 100, 100, 200, true},
      {"a corner on y = 0", 100, 0, 200, 100, true},
      {"a corner on x = width", 1180, 100, 1280, 200, false},
      {"a corner on y = height", 100, 620, 200, 720, false},
      {"just short of the right edge", 1180, 100, 1279.9f, 200, true},
      {"past the left edge", -0.1f, 100, 100, 200, false},
      {"past the bottom", 100, -5, 200, 100, false},
      {"bigger than the screen", -10, -10, 1300, 800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(layout::insideScreen(rect(c.x0, c.y0, c.x1, c.y1), screen(1280, 720)), c.inside);
  }
}

// Because the right and top edges count as outside, a control coming back from there stops half a
// pixel short: a right side at 1350 moves by -70.5 to 1279.5. When both sides cannot fit, the left
// edge wins and goes to 0.
TEST(ControlLayout, MoveOntoScreenIsTheLeastMoveThatPassesTheInsideTest) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    Vec3 move;
  } cases[] = {
      {"inside: no move", 100, 100, 200, 200, {0, 0, 0}},
      {"touching the left and bottom edges: no move", 0, 0, 100, 100, {0, 0, 0}},
      {"off the left", -30, 100, 70, 200, {30, 0, 0}},
      {"off the bottom", 100, -12, 200, 88, {0, 12, 0}},
      {"off the right: half a pixel inside", 1250, 100, 1350, 200, {-70.5f, 0, 0}},
      {"on the right edge itself", 1180, 100, 1280, 200, {-0.5f, 0, 0}},
      {"off the top-right corner", 1800, 1000, 1900, 1060, {-620.5f, -340.5f, 0}},
      {"wider than the screen keeps its left edge on", -50, 100, 1400, 200, {50, 0, 0}},
      {"wider than the screen, off to the right", 20, 100, 1400, 200, {-20, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto corners = rect(c.x0, c.y0, c.x1, c.y1);
    const Vec3 move = layout::moveOntoScreen(corners, screen(1280, 720));
    EXPECT_NEAR(move.x, c.move.x, 1e-3f);
    EXPECT_NEAR(move.y, c.move.y, 1e-3f);
    EXPECT_EQ(move.z, 0.0f);
    // A control as large as the screen or larger cannot pass the inside test wherever it goes, so
    // just the smaller ones are checked after the move.
    const bool fits = c.x1 - c.x0 < 1280 && c.y1 - c.y0 < 720;
    if (fits) {
      std::array<Vec3, 4> moved = corners;
      for (Vec3& p : moved) p += move;
      EXPECT_TRUE(layout::insideScreen(moved, screen(1280, 720)));
    }
  }
}

TEST(ControlLayout, AFlagCountsOnlyAtExactlyOne) {
  bp::Log log;
  log.setEcho(false);
  auto store = bp::Store::inMemory(log);
  // Given a plain pointer to the store, which is declared first and so is destroyed after it.
  layout::LayoutStore saved(store.get());
  struct Case {
    const char* what;
    float stored;
    bool write;
    bool set;
  } cases[] = {{"absent", 0, false, false},  {"1.0", 1.0f, true, true},   {"0.999", 0.999f, true, false},
               {"1.001", 1.001f, true, false}, {"2.0", 2.0f, true, false}, {"0", 0.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case wrote; otherwise a leftover flag could make an absent one look
    // set.
    store->deleteAll();
    if (c.write) {
      // A flag's name repeats the control's digit, so these are the position, scale and alpha
      // flags of control 4. "Reset" has no digit, as it covers the layout as a whole.
      for (const char* flag : {"ButtonX44", "s44", "t44"}) store->setFloat(flag, c.stored);
      store->setFloat("Reset", c.stored);
    }
    EXPECT_EQ(saved.positionSaved(4), c.set);
    EXPECT_EQ(saved.saved(layout::Property::Scale, 4), c.set);
    EXPECT_EQ(saved.saved(layout::Property::Alpha, 4), c.set);
    EXPECT_EQ(saved.captured(), c.set);
  }
  // An integer 1 under a flag's name is not the float the layout writes.
  store->deleteAll();
  store->setInt("ButtonX44", 1);
  EXPECT_FALSE(saved.positionSaved(4));
}

TEST(ControlLayout, WithoutAStoreNothingIsSavedAndNothingBreaks) {
  // With a null store the saves are dropped and the reads fall back to unsaved and 0, even
  // straight after a save.
  layout::LayoutStore saved(nullptr);
  saved.savePosition(3, Vec3(1, 2, 3));
  saved.save(layout::Property::Scale, 3, 0.5f);
  saved.setChoice(keys::ChoiceFactory);
  EXPECT_FALSE(saved.positionSaved(3));
  EXPECT_EQ(saved.choice(), 0.0f);
}

}  // namespace

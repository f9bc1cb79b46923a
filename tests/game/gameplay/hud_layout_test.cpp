// The driving HUD of "GamePlay" at the screen shapes of phones and tablets held landscape: every
// control, the clock and the status lines lie wholly on screen, and no two of them overlap (the
// arrows and the steering wheel are the two steering modes, shown one at a time, so they share a
// corner).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;
using namespace gameplay_test;

namespace {

using bp::test::ScreenShape;

// Measures HUD elements as upright rectangles in screen pixels and checks them against the screen
// edges and against each other. boxOf turns an element's corners into a Box, overlap compares two
// of them, and steeringPair picks out the pairs that may share a corner. The test runs once for
// each screen shape with its own engine, and the screen has to be set before the frames that lay
// out the HUD.
struct Box {
  std::string path;
  Vec2 min, max;
};

// A missing object or RectTransform is recorded as a failure, but a zero box is returned so that
// the other elements are still checked.
Box boxOf(Engine& e, const std::string& path) {
  SceneObject* o = e.scene().findByPath(path);
  EXPECT_NE(o, nullptr) << path;
  RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
  EXPECT_NE(r, nullptr) << path;
  if (!r) return {path, Vec2(0), Vec2(0)};
  const auto c = r->worldCorners();
  Box b{path, Vec2(c[0]), Vec2(c[0])};
  for (const Vec3& p : c) {
    // Taking the minimum and maximum over the corners makes their order irrelevant and also
    // encloses an element that is rotated.
    b.min = glm::min(b.min, Vec2(p));
    b.max = glm::max(b.max, Vec2(p));
  }
  return b;
}

// Two boxes overlap only if their ranges cross on both axes by more than the slack. With a ending
// at x = 100, a b starting at 99.6 is still clear, since 99.6 is not below 99.5, while one
// starting at 99 crosses on x.
bool overlap(const Box& a, const Box& b) {
  constexpr float kSlack = 0.5f;  // touching edges are fine
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

bool steeringPair(const Box& a, const Box& b) {
  auto steering = [](const Box& x) {
    return x.path.find("/Arrows/") != std::string::npos || x.path.find("/Wheel/") != std::string::npos;
  };
  return steering(a) && steering(b);
}


class HudLayout : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(HudLayout, EveryControlIsOnScreenAndClearOfTheOthers) {
  const ScreenShape a = GetParam();
  auto e = enterGamePlay(5, 0);  // a level with a clock
  bp::test::setScreen(*e, a);
  bp::test::step(*e, 30, 1.0 / 60.0);
  const std::vector<std::string> paths = {
      "HUD/Controls/Accelerator", "HUD/Controls/Brake", "HUD/Controls/Arrows/Left", "HUD/Controls/Arrows/Right",
      "HUD/Controls/Wheel/SteeringWheel", "HUD/Controls/Reverse", "HUD/Controls/Camera", "HUD/Controls/Guide",
      "HUD/Controls/Pause", "HUD/Controls/Handbrake", "HUD/OrbitDrag", "HUD/Clock/Back", "HUD/Status/Caption",
      "HUD/Status/Hits", "HUD/VehicleName/Car0"};
  std::vector<Box> boxes;
  // Active state is not asked for, so the steering mode that is hidden is measured too.
  for (const std::string& p : paths) boxes.push_back(boxOf(*e, p));
  const float w = float(a.width), h = float(a.height);
  for (const Box& b : boxes) {
    EXPECT_GE(b.min.x, 0.0f) << b.path << " at " << a.name;
    EXPECT_GE(b.min.y, 0.0f) << b.path << " at " << a.name;
    EXPECT_LE(b.max.x, w) << b.path << " at " << a.name;
    EXPECT_LE(b.max.y, h) << b.path << " at " << a.name;
  }
  // Starting j after i visits each pair once and never compares a box with itself.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (steeringPair(boxes[i], boxes[j])) continue;
      EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].path << " overlaps " << boxes[j].path << " at " << a.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Landscape, HudLayout,
                         ::testing::Values(ScreenShape{"16:9", 1280, 720}, ScreenShape{"19.5:9", 2340, 1080},
                                           ScreenShape{"4:3", 1024, 768}, ScreenShape{"4:3 small", 800, 600},
                                           ScreenShape{"19.5:9 small", 1560, 720}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts no punctuation in these names, so "19.5:9 small"
                           // becomes "19_5_9_small". The names must still differ after this. The
                           // cast is needed because isalnum is undefined for negative char values.
                           std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return n;
                         });

}  // namespace

// The reversing camera in the real "GamePlay" scene: it shows only with the reverse gear in and
// its switch on, never over a driving control wherever the saved layout put them, and its guide
// lines bend with the steering and are drawn inside its picture.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/camera/reversing_camera.h"
#include "game/controls/buttonset_game_play.h"
#include "game/state/saved_keys.h"
#include "game/vehicle/car_input.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;

namespace {

// Each Vec4 is a rectangle held as x, y, width and height. The comparisons are strict, so
// rectangles that merely share an edge do not overlap: (0, 0, 10, 10) against (10, 0, 5, 5) fails
// at 10 < 10.
bool overlaps(const Vec4& a, const Vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Owns an engine with the gameplay scene running. The accessors search the scene on each call
// instead of keeping pointers, because a test may load the scene again and so replace the
// components.
struct Reversing {
  std::unique_ptr<Engine> e;
  explicit Reversing(std::initializer_list<std::pair<const char*, int>> saved = {}) {
    std::vector<std::pair<const char*, int>> s{{"Currentlevel", 5}, {"car", 0}, {"Controll", 0}};
    // The caller's values go after the defaults and are written in this order, so for a repeated
    // key the caller's value wins.
    s.insert(s.end(), saved.begin(), saved.end());
    e = bp::test::makeEngine();
    Store* store = e->service<Store>();
    for (const auto& [k, v] : s) store->setInt(k, v);
    store->setInt("Loaded", 3);
    EXPECT_TRUE(e->scenes().loadNow("GamePlay").ok);
    bp::test::step(*e, 30);  // the driving input starts after a third of a second
  }
  ReversingCamera& rc() { return *e->scene().findComponent<ReversingCamera>(); }
  CarInput& input() { return *e->scene().findComponent<CarInput>(); }
  Transform& vehicle() { return e->findWithTag("Player")->transform(); }
  // Gives a rectangle for each RectTransform found under a visible control, not one per control,
  // so a child that sticks out beyond its button counts as well. Empty slots and hidden controls
  // are passed over.
  std::vector<Vec4> controls() {
    std::vector<Vec4> out;
    for (const auto& b : e->scene().findComponent<buttonsetGamePlay>()->btn) {
      if (!b || !b->activeInHierarchy()) continue;
      for (RectTransform* r : b->getComponentsInChildren<RectTransform>()) {
        // The box is the minimum and maximum over all the corners, so it still encloses an element
        // that is rotated, where the first corner need not be the lowest.
        const auto c = r->worldCorners();
        Vec2 lo(c[0]), hi(c[0]);
        for (const Vec3& p : c) {
          lo = glm::min(lo, Vec2(p));
          hi = glm::max(hi, Vec2(p));
        }
        out.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
      }
    }
    return out;
  }
  // Callers step the engine first, so the picture has been placed. It must also lie wholly on the
  // screen, or a picture pushed off an edge would pass as clear of the controls.
  void expectClearOfControls() {
    const Vec4 p = rc().picture();
    for (const Vec4& c : controls()) EXPECT_FALSE(overlaps(p, c)) << "picture over a control at " << c.x << ", " << c.y;
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.z, static_cast<float>(e->screen().width));
    EXPECT_LE(p.y + p.w, static_cast<float>(e->screen().height));
  }
};

}  // namespace

TEST(ReversingCamera, PlacesItsPictureInTheFirstFreeSpotOrNowhere) {
  const Vec2 screen(1280, 720), size(384, 240);
  Vec4 at;
  ASSERT_TRUE(ReversingCamera::place(screen, size, 16, {}, at));
  const Vec4 first = at;
  // Something where it went: it goes elsewhere, clear of it.
  const Vec4 blocker(first.x + 10, first.y + 10, 20, 20);
  // The blocker starts 10 in from the first spot's corner and is 20 by 20, so it lies wholly
  // inside that 384 by 240 picture and rules the spot out.
  ASSERT_TRUE(ReversingCamera::place(screen, size, 16, {blocker}, at));
  EXPECT_FALSE(overlaps(at, blocker));
  EXPECT_NE(at, first);
  // A screen covered all over: no place at all.
  EXPECT_FALSE(ReversingCamera::place(screen, size, 16, {Vec4(0, 0, 1280, 720)}, at));
}

TEST(ReversingCamera, ShowsWhileReversingWithItsSwitchOn) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool reverse;
    bool shown;
  };
  for (const Case& c : {Case{"absent, reverse", -1, true, true}, Case{"absent, forward", -1, false, false},
                        Case{"off, reverse", keys::No, true, false}, Case{"on, reverse", keys::Yes, true, true}}) {
    SCOPED_TRACE(c.name);
    // A negative value leaves the key out altogether, which differs from a stored No: an absent
    // key behaves as switched on.
    Reversing r = c.stored < 0 ? Reversing() : Reversing({{"ReversingCamera", c.stored}});
    if (c.reverse) r.input().ToggleReverse();
    bp::test::step(*r.e, 3);
    EXPECT_EQ(r.rc().showing(), c.shown);
    ASSERT_NE(r.rc().camera(), nullptr);
    EXPECT_EQ(r.rc().camera()->enabled(), c.shown);
    if (c.shown) r.expectClearOfControls();
  }
  // Back into drive: it goes.
  Reversing r;
  r.input().ToggleReverse();
  bp::test::step(*r.e, 3);
  r.input().ToggleReverse();
  bp::test::step(*r.e, 3);
  EXPECT_FALSE(r.rc().showing());
}

TEST(ReversingCamera, KeepsClearOfControlsTheLayoutMoved) {
  Vec4 before;
  {
    // The first run measures where the picture goes with the layout untouched. Its engine is
    // destroyed at the end of the block, before the second is built.
    Reversing r;
    r.input().ToggleReverse();
    bp::test::step(*r.e, 3);
    ASSERT_TRUE(r.rc().showing());
    before = r.rc().picture();
  }
  // The handbrake (control 9) saved right where the picture was.
  Reversing r;
  Store& s = *r.e->service<Store>();
  // The picture is a corner and a size, so half the size is added to aim at its middle: x 16 and
  // width 384 would give 208.
  s.setFloat(keys::buttonX(9).name, before.x + before.z * 0.5f);
  s.setFloat(keys::buttonY(9).name, before.y + before.w * 0.5f);
  s.setFloat(keys::buttonZ(9).name, 0);
  s.setFloat(keys::buttonFlag(9).name, keys::LayoutFlagOn);
  // The layout is applied when the controls panel is enabled, so keys written after the
  // constructor's load need another load to take effect.
  ASSERT_TRUE(r.e->scenes().loadNow("GamePlay").ok);
  bp::test::step(*r.e, 30);
  r.input().ToggleReverse();
  bp::test::step(*r.e, 3);
  ASSERT_TRUE(r.rc().showing());
  EXPECT_NE(r.rc().picture(), before);
  r.expectClearOfControls();
}

TEST(ReversingCamera, GuideLinesBendWithTheSteeringAndMarkTheDistances) {
  struct Case {
    const char* name;
    int steer;  // -1 left, 0 none, 1 right
  };
  for (const Case& c : {Case{"left", -1}, Case{"straight", 0}, Case{"right", 1}}) {
    SCOPED_TRACE(c.name);
    Reversing r;
    r.e->service<UiSystem>()->keepOverlay(true);  // the draw list is read below
    r.input().ToggleReverse();
    if (c.steer != 0) r.input().Steer(c.steer < 0);
    bp::test::step(*r.e, 20);
    ReversingCamera& rc = r.rc();
    ASSERT_TRUE(rc.showing());
    Transform& v = r.vehicle();
    for (const auto& edge : rc.edges()) {
      ASSERT_GE(edge.size(), 10u);
      // In the vehicle's own space forward is +z and right is +x, so the checks hold wherever the
      // vehicle stands and whichever way it faces.
      const Vec3 from = v.inverseTransformPoint(edge.front()), to = v.inverseTransformPoint(edge.back());
      EXPECT_LT(to.z, from.z - 1.0f) << "behind the vehicle";
      if (c.steer < 0) {
        EXPECT_LT(to.x, from.x - 0.3f) << "left steer bends left";
      } else if (c.steer > 0) {
        EXPECT_GT(to.x, from.x + 0.3f) << "right steer bends right";
      } else {
        EXPECT_NEAR(to.x, from.x, 0.05f);
      }
    }
    EXPECT_LT(v.inverseTransformPoint(rc.edges()[0].front()).x, v.inverseTransformPoint(rc.edges()[1].front()).x)
        << "edge 0 is the left";
    // With straight wheels the distance behind the vehicle is simply a difference in z. The near
    // end of edge 0 serves as zero: if its z were -2, a 1 metre mark would belong at about -3.
    if (c.steer == 0) {
      const float bumper = v.inverseTransformPoint(rc.edges()[0].front()).z;
      for (size_t m = 0; m < ReversingCamera::kMarks.size(); ++m)
        for (const Vec3& p : rc.marks()[m])
          EXPECT_NEAR(bumper - v.inverseTransformPoint(p).z, ReversingCamera::kMarks[m], 0.06f) << "mark " << m;
    }
    // Drawn: quads inside the picture (its frame just round it).
    const Vec4 pic = rc.picture();
    size_t inside = 0;
    for (const OverlayQuad& q : r.e->service<UiSystem>()->overlay().quads()) {
      bool in = true;
      for (const Vec2& p : q.corners)
        in = in && p.x >= pic.x - 9 && p.x <= pic.x + pic.z + 9 && p.y >= pic.y - 9 && p.y <= pic.y + pic.w + 9;
      inside += in ? 1 : 0;
    }
    EXPECT_GE(inside, 4u + 10u) << "the frame and the lines";
  }
}

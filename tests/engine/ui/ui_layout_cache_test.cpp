// Layout is kept between frames and redone only where something changed. Every way of changing
// what layout reads must move what is drawn and hit exactly as if the scene had been built that
// way; a frame in which nothing changed does no layout work at all.

#include <cctype>
#include <functional>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bp::test {
namespace {

// A canvas with a panel along the bottom holding a knob (the only thing that takes hits) with a
// dot inside it, and a box on the right the knob can move to.
struct LayoutSpec {
  // With these defaults the canvas is unscaled and the panel covers x 20..1260, y 20..220. The
  // knob's anchor point is then (950, 170), its top-right corner (940, 160) and its centre (900,
  // 130).
  int width = 1280, height = 720;
  Vec2 reference{0, 0};
  float match = 0;
  Vec2 panelSize{-40, 200}, panelPivot{0.5f, 0};
  std::string knobParent = "Panel";
  Vec2 knobMin{0.75f, 0.75f}, knobMax{0.75f, 0.75f}, knobPivot{1, 1}, knobAnchored{-10, -10};
  Vec3 knobRotation{0, 0, 0}, knobScale{1, 1, 1};
};

// A braced list of plain numbers becomes a JSON array, which is the form the scene's vector fields
// take.
nlohmann::json v2(Vec2 v) { return {v.x, v.y}; }
nlohmann::json v3(Vec3 v) { return {v.x, v.y, v.z}; }

// Builds the whole scene from the spec, so a fresh scene and a running one differ in nothing but
// the values a case changes. Anchors, pivots and offsets left out of the spec are fixed here.
std::string sceneOf(const LayoutSpec& l) {
  using nlohmann::json;
  // Only the knob passes true for hits, so a tap on its centre goes through the dot drawn over it,
  // and a tap elsewhere on the panel or side box hits nothing.
  auto image = [](const char* colour, bool hits) {
    return json{{"type", "UiImage"}, {"color", colour}, {"raycastTarget", hits}};
  };
  // Stretched over its parent with 20 taken off each way, so in the 80 x 60 knob it is 60 x 40.
  // Its size follows the knob's, which lets a stale child show up in the drawing.
  json dot = {{"name", "Dot"},
              {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                               {"sizeDelta", {-20, -20}}},
                              image("#00FF00", false)}}};
  // Where the two anchors coincide, sizeDelta is the knob's size, 80 x 60. Where they differ, it
  // is added to the span between them.
  json knob = {{"name", "Knob"},
               {"rotation", v3(l.knobRotation)},
               {"scale", v3(l.knobScale)},
               {"components", {{{"type", "RectTransform"}, {"anchorMin", v2(l.knobMin)}, {"anchorMax", v2(l.knobMax)},
                                {"pivot", v2(l.knobPivot)}, {"sizeDelta", {80, 60}},
                                {"anchoredPosition", v2(l.knobAnchored)}},
                               image("#FF0000", true)}},
               {"children", {dot}}};
  json panel = {{"name", "Panel"},
                {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0}},
                                 {"pivot", v2(l.panelPivot)}, {"sizeDelta", v2(l.panelSize)},
                                 {"anchoredPosition", {0, 20}}},
                                image("#0000FF", false)}},
                {"children", json::array()}};
  // On a 1280 x 720 screen this covers x 1060..1260, y 270..570, clear of the panel. Like the
  // panel it starts with an empty child list, so the knob can go into either.
  json side = {{"name", "Side"},
               {"components", {{{"type", "RectTransform"}, {"anchorMin", {1, 0.5}}, {"anchorMax", {1, 0.5}},
                                {"pivot", {1, 0.5}}, {"sizeDelta", {200, 300}}, {"anchoredPosition", {-20, 60}}},
                               image("#808080", false)}},
               {"children", json::array()}};
  (l.knobParent == "Side" ? side : panel)["children"].push_back(knob);
  // The panel and the side box are copied in here, so the knob must already be in its parent.
  // Their order is also the drawing order, which sameDrawing relies on.
  json canvas = {{"name", "Canvas"},
                 {"components", {{{"type", "Canvas"}, {"referenceResolution", v2(l.reference)},
                                  {"matchWidthOrHeight", l.match}},
                                 {{"type", "RectTransform"}}}},
                 {"children", {panel, side}}};
  return json{{"objects", {canvas}}}.dump();
}

// The screen size is set before the scene loads, so the first layout is made for it. The two
// frames let the layout settle, so counters read afterwards start from a scene at rest.
std::unique_ptr<Engine> built(const LayoutSpec& l) {
  auto e = makeEngine();
  e->screen().width = l.width;
  e->screen().height = l.height;
  e->service<UiSystem>()->keepOverlay(true);
  loadScene(*e, sceneOf(l));
  step(*e, 2);
  return e;
}

// Looks the path up anew on each call, so after the knob changes parent its old path throws. The
// exception fails the test with the path in its message instead of dereferencing null.
SceneObject& object(Engine& e, const std::string& path) {
  SceneObject* o = e.scene().findByPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}
// The object must have a RectTransform, as every object in sceneOf has; the pointer is not
// checked.
RectTransform& rectOf(Engine& e, const std::string& path) { return *object(e, path).getComponent<RectTransform>(); }

// Returns a copy, so a drawing taken before a change stays as it was while later frames replace
// the overlay.
std::vector<OverlayQuad> drawn(Engine& e) { return e.service<UiSystem>()->overlay().quads(); }

// The knob is the red quad.
Vec2 knobCentre(const std::vector<OverlayQuad>& quads) {
  // The mean of the four corners is the centre for a turned or scaled rectangle too, so every case
  // can use it.
  for (const OverlayQuad& q : quads)
    if (q.tint == Color(1, 0, 0, 1)) return (q.corners[0] + q.corners[1] + q.corners[2] + q.corners[3]) / 4.0f;
  // A non-fatal failure, because a fatal assertion cannot be used in a function that returns a
  // value. The point returned lies off the screen, so it hits nothing.
  ADD_FAILURE() << "the knob is not drawn";
  return {-1, -1};
}

// Compares quads pairwise, so drawing order counts as well as place. Pictures and texture
// coordinates are not compared.
bool sameDrawing(const std::vector<OverlayQuad>& a, const std::vector<OverlayQuad>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].tint == b[i].tint)) return false;
    // The corners may differ by a thousandth of a pixel, since a value reached by a change can
    // round differently from one loaded directly.
    for (int k = 0; k < 4; ++k)
      if (glm::distance(a[i].corners[k], b[i].corners[k]) > 1e-3f) return false;
  }
  return true;
}

// Used only in failure messages, to show both drawings side by side.
std::string describe(const std::vector<OverlayQuad>& quads) {
  std::string s;
  for (const OverlayQuad& q : quads) {
    s += "[";
    for (const Vec2& c : q.corners) s += " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    s += " ]\n";
  }
  return s;
}

// The path of what a tap at p hits, or "".
std::string hitAt(Engine& e, Vec2 p) {
  // Climbs from the hit object to the root, putting each name in front: Knob, Panel/Knob,
  // Canvas/Panel/Knob. Paths are compared because the running and the fresh engine hold different
  // objects, so pointers could not match.
  std::string path;
  for (SceneObject* o = e.service<UiSystem>()->raycast(p); o;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

// Both functions must lead to the same final state, starting from a default LayoutSpec and a scene
// built from one.
struct Change {
  const char* name;
  std::function<void(LayoutSpec&)> built;   // the scene as it would have been made
  std::function<void(Engine&)> change;  // the same, done while it runs
};

// GoogleTest finds this by the argument's type and prints the name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// Only stores the new size; callers step a frame before they look at the drawing.
void resize(Engine& e, int w, int h) {
  e.screen().width = w;
  e.screen().height = h;
}

// Each name also becomes a test name with its spaces removed, so the names must still differ then.
// For "panel size", the anchors span 1280, so a width of 1180 is the same as a sizeDelta of -100;
// vertically they coincide, so 320 is both.
const Change kChanges[] = {
    {"panel sizeDelta", [](LayoutSpec& l) { l.panelSize = {-100, 320}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel").setSizeDelta({-100, 320}); }},
    {"panel size", [](LayoutSpec& l) { l.panelSize = {-100, 320}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel").setSize({1180, 320}); }},
    {"panel pivot", [](LayoutSpec& l) { l.panelPivot = {0, 1}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel").setPivot({0, 1}); }},
    {"knob anchors", [](LayoutSpec& l) { l.knobMin = l.knobMax = {0.25f, 0.5f}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel/Knob").setAnchors({0.25f, 0.5f}, {0.25f, 0.5f}); }},
    {"knob anchorMin", [](LayoutSpec& l) { l.knobMin = {0.25f, 0.25f}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel/Knob").setAnchorMin({0.25f, 0.25f}); }},
    {"knob anchorMax", [](LayoutSpec& l) { l.knobMax = {1, 1}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel/Knob").setAnchorMax({1, 1}); }},
    {"knob pivot", [](LayoutSpec& l) { l.knobPivot = {0, 0}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel/Knob").setPivot({0, 0}); }},
    {"knob anchoredPosition", [](LayoutSpec& l) { l.knobAnchored = {-60, -30}; },
     [](Engine& e) { rectOf(e, "Canvas/Panel/Knob").setAnchoredPosition({-60, -30}); }},
    {"knob moved by its Transform", [](LayoutSpec& l) { l.knobAnchored = {-60, -30}; },
     [](Engine& e) {
       // A shift of the local position moves anchoredPosition by the same amount: (-10, -10) +
       // (-50, -20) = (-60, -30).
       Transform& t = object(e, "Canvas/Panel/Knob").transform();
       t.setLocalPosition(t.localPosition() + Vec3(-50, -20, 0));
     }},
    {"knob turned", [](LayoutSpec& l) { l.knobRotation = {0, 0, 30}; },
     [](Engine& e) { object(e, "Canvas/Panel/Knob").transform().setLocalEulerAngles({0, 0, 30}); }},
    {"knob scaled", [](LayoutSpec& l) { l.knobScale = {1.5f, 0.5f, 1}; },
     [](Engine& e) { object(e, "Canvas/Panel/Knob").transform().setLocalScale({1.5f, 0.5f, 1}); }},
    {"knob given a new parent", [](LayoutSpec& l) { l.knobParent = "Side"; },
     [](Engine& e) {
       // The spec changes the parent alone, so the knob must keep its anchors and offset, not its
       // place on screen; hence the false. Its centre goes from (900, 130) to (1160, 455).
       object(e, "Canvas/Panel/Knob").transform().setParent(&object(e, "Canvas/Side").transform(), false);
     }},
    {"screen resized", [](LayoutSpec& l) { l.width = 1024, l.height = 768; }, [](Engine& e) { resize(e, 1024, 768); }},
    {"screen resized while the panel was hidden", [](LayoutSpec& l) { l.width = 1024, l.height = 768; },
     [](Engine& e) {
       // A frame passes at the new size while the panel is hidden, so the panel must catch up with
       // a resize it missed when it is shown again.
       object(e, "Canvas/Panel").setActive(false);
       step(e);
       resize(e, 1024, 768);
       step(e);
       object(e, "Canvas/Panel").setActive(true);
     }},
    {"canvas reference resolution", [](LayoutSpec& l) { l.reference = {640, 360}; },
     [](Engine& e) { object(e, "Canvas").getComponent<Canvas>()->setReferenceResolution({640, 360}); }},
    {"canvas matched by height", [](LayoutSpec& l) { l.reference = {1024, 768}, l.match = 1; },
     [](Engine& e) {
       // The two ratios differ, 1280/1024 = 1.25 and 720/768 = 0.9375, so the match value matters.
       // With the 640 x 360 of the case above both are 2 and it would not.
       auto* c = object(e, "Canvas").getComponent<Canvas>();
       c->setReferenceResolution({1024, 768});
       c->setMatchWidthOrHeight(1);
     }},
};

class LayoutChange : public ::testing::TestWithParam<Change> {};

TEST_P(LayoutChange, MovesWhatIsDrawnAndHitAsIfBuiltThatWay) {
  const Change& c = GetParam();
  auto running = built(LayoutSpec{});
  // Taken before the change, both to prove that something moved and to know where the knob used to
  // be.
  const auto before = drawn(*running);
  c.change(*running);
  // One frame has to be enough for the change to reach the drawing.
  step(*running);
  LayoutSpec l;
  c.built(l);
  auto fresh = built(l);
  const auto after = drawn(*running), expected = drawn(*fresh);
  // Guards the next check: a case whose change has no effect on either side would otherwise pass.
  EXPECT_FALSE(sameDrawing(before, after)) << "the change moved nothing";
  EXPECT_TRUE(sameDrawing(after, expected)) << "drawn:\n" << describe(after) << "built that way:\n" << describe(expected);
  // Hits follow: where the knob is drawn now and where it was, the same thing is hit as there.
  const std::string knob = "Canvas/" + l.knobParent + "/Knob";
  EXPECT_EQ(hitAt(*running, knobCentre(after)), knob);
  // The old place need not be empty. With anchorMin at 0.25 the knob grows to x 240..940 and still
  // covers 900, while on a screen 1024 wide it has moved away, so the fresh scene gives the
  // expected answer.
  EXPECT_EQ(hitAt(*running, knobCentre(before)), hitAt(*fresh, knobCentre(before)));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LayoutChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& i) {
                           // Test names may not hold spaces, so "knob pivot" becomes "knobpivot".
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

// The counters run on from frame to frame, so equal readings from one UiSystem mean no layout work
// was done between them.
bool sameWork(const UiSystem::LayoutStats& a, const UiSystem::LayoutStats& b) {
  return a.sizes == b.sizes && a.syncs == b.syncs && a.canvases == b.canvases && a.lists == b.lists;
}

TEST(LayoutWork, AQuietFrameDoesNone) {
  auto e = built(LayoutSpec{});
  UiSystem& ui = *e->service<UiSystem>();
  Input& input = *e->service<Input>();
  // A copy of the counters, not a reference, so it keeps the values of this moment.
  const auto settled = ui.layoutStats();
  const Vec2 knob = knobCentre(drawn(*e));
  // Drawn, hit, pressed, dragged and moved through its Transform: none of it is layout.
  step(*e, 30);
  // Press, drag and release each get a frame of their own, so the UI handles them one after
  // another.
  input.mouseButtonEvent(true, knob);
  step(*e);
  input.mouseMove(knob + Vec2(12, 0));
  step(*e);
  input.mouseButtonEvent(false, knob + Vec2(12, 0));
  step(*e);
  object(*e, "Canvas/Panel/Knob").transform().setPosition({300, 100, 0});
  object(*e, "Canvas/Side").transform().setLocalEulerAngles({0, 0, 10});
  step(*e, 5);
  // The knob's pivot is its top-right corner, so at (300, 100) it covers x 220..300, y 40..100 and
  // this is its centre. The hit proves the move took effect, and the counters are read after it so
  // that hit testing is covered too.
  EXPECT_EQ(ui.raycast({300 - 40, 100 - 30}), &object(*e, "Canvas/Panel/Knob"));
  const auto quiet = ui.layoutStats();
  EXPECT_TRUE(sameWork(settled, quiet)) << "sizes " << quiet.sizes - settled.sizes << ", syncs "
                                        << quiet.syncs - settled.syncs << ", canvases "
                                        << quiet.canvases - settled.canvases << ", lists "
                                        << quiet.lists - settled.lists;
}

TEST(LayoutWork, OnlyTheChangedSubtreeIsLaidOutAgain) {
  auto e = built(LayoutSpec{});
  UiSystem& ui = *e->service<UiSystem>();
  auto s0 = ui.layoutStats();
  rectOf(*e, "Canvas/Side").setSizeDelta({220, 300});  // no children
  step(*e);
  auto s1 = ui.layoutStats();
  // The side box alone: its parent and its sibling must not be counted.
  EXPECT_EQ(s1.syncs - s0.syncs, 1u);
  EXPECT_EQ(s1.sizes - s0.sizes, 1u);
  rectOf(*e, "Canvas/Panel").setSizeDelta({-60, 200});  // the panel, the knob and its dot
  step(*e);
  auto s2 = ui.layoutStats();
  // The knob keeps its size but its anchor point moves with the panel's width, so it and its dot
  // are laid out again.
  EXPECT_EQ(s2.syncs - s1.syncs, 3u);
  EXPECT_EQ(s2.sizes - s1.sizes, 3u);
  EXPECT_EQ(s2.lists, s0.lists);  // nothing appeared or went
  resize(*e, 1024, 768);  // everything
  step(*e);
  // The canvas, the panel, the knob, its dot and the side box.
  EXPECT_EQ(ui.layoutStats().syncs - s2.syncs, 5u);
}

TEST(LayoutWork, ShowingAndHidingChangesWhatIsHitWithoutLayingOutTheRest) {
  auto e = built(LayoutSpec{});
  UiSystem& ui = *e->service<UiSystem>();
  const Vec2 knob = knobCentre(drawn(*e));
  SceneObject& k = object(*e, "Canvas/Panel/Knob");
  k.setActive(false);
  // The panel behind the knob takes no hits, so nothing is left to hit here.
  EXPECT_EQ(ui.raycast(knob), nullptr);  // at once, not only next frame
  step(*e);
  EXPECT_EQ(drawn(*e).size(), 2u);  // the knob and its dot are gone
  const auto hidden = ui.layoutStats();
  k.setActive(true);
  // Checked before a frame is stepped, so the knob must be hit again at its old place at once.
  EXPECT_EQ(ui.raycast(knob), &k);
  step(*e);
  EXPECT_EQ(drawn(*e).size(), 4u);
  EXPECT_EQ(ui.layoutStats().syncs - hidden.syncs, 2u);  // the knob and its dot
}

// The game's own screens, once settled, stand still: drawing them every frame costs no layout.
class QuietScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(QuietScreen, DoesNoLayoutWorkInAFrame) {
  auto e = makeEngine();
  // Stored before the scene loads, so that whatever reads it on loading finds it.
  storeOf(*e).setInt("FirstRun", 3);
  e->service<UiSystem>()->keepOverlay(true);
  ASSERT_TRUE(e->scenes().loadNow(GetParam()));
  // Gives the screen 120 frames to finish its opening changes; the next 120 are the ones measured.
  step(*e, 120);
  const auto settled = e->service<UiSystem>()->layoutStats();
  step(*e, 120);
  const auto quiet = e->service<UiSystem>()->layoutStats();
  // An empty screen would do no layout work either, so this makes sure something was drawn.
  EXPECT_FALSE(e->service<UiSystem>()->overlay().quads().empty());
  EXPECT_TRUE(sameWork(settled, quiet)) << "sizes " << quiet.sizes - settled.sizes << ", syncs "
                                        << quiet.syncs - settled.syncs << ", canvases "
                                        << quiet.canvases - settled.canvases << ", lists "
                                        << quiet.lists - settled.lists;
}

// No name function is given, so GoogleTest numbers these tests 0 to 5 in this order.
INSTANTIATE_TEST_SUITE_P(GameScreens, QuietScreen,
                         ::testing::Values("MainMenu", "CarSelection", "LevelSelection", "LayoutEditor", "GamePlay",
                                           "GameCity"));

}  // namespace
}  // namespace bp::test

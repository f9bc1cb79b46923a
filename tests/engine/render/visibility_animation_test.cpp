// Visibility hooks (with and without a GPU) and keyframed animation clips.

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/template.h"
#include "engine/render/animation.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Counts calls instead of keeping a flag, so a hook that fires twice for one change shows up in
// the exact totals.
class VisibilityProbe : public Component {
  BP_COMPONENT(VisibilityProbe)
 public:
  int visible = 0, invisible = 0;
  void onBecameVisible() override { ++visible; }
  void onBecameInvisible() override { ++invisible; }
  static void describe(TypeBuilder&) {}
};

class VisibilityTest : public ::testing::TestWithParam<bool> {};

// The counters are running totals, so each check builds on the moves before it: three entries and
// three exits by the end.
TEST_P(VisibilityTest, BecameVisibleOnEnteringTheViewAndInvisibleOnLeavingIt) {
  auto engine = makeRenderEngine(64, 64, GetParam());
  // Without this check an engine that came up without its GPU would run the headless path twice
  // and still pass.
  ASSERT_EQ(engine->service<Renderer>()->hasGpu(), GetParam());
  SceneObject& camObj = engine->scene().createObject("Camera");
  camObj.transform().setPosition({0, 0, -5});
  camObj.addComponent<Camera>();
  SceneObject& box = engine->scene().createObject("Box");
  box.transform().setPosition({0, 0, -20});  // behind the camera
  box.addComponent<MeshRenderer>().setMesh(engine->assets().load<Mesh>("Box"));
  auto& probe = box.addComponent<VisibilityProbe>();
  step(*engine, 2);
  EXPECT_EQ(probe.visible, 0);
  box.transform().setPosition({0, 0, 0});
  // Three frames in view, so a hook that fired on every visible frame would give 3 here instead of
  // 1.
  step(*engine, 3);
  EXPECT_EQ(probe.visible, 1);  // once, on entering
  EXPECT_EQ(probe.invisible, 0);
  box.transform().setPosition({50, 0, 0});  // off to the side
  step(*engine, 2);
  EXPECT_EQ(probe.invisible, 1);
  box.transform().setPosition({0, 0, 0});
  step(*engine);
  EXPECT_EQ(probe.visible, 2);
  // Switched off and on again between two frames in full view: it went, and it comes back.
  box.getComponent<MeshRenderer>()->setEnabled(false);
  // No frame runs between the two switches, so the third exit must be counted by the switching
  // itself. The matching entry is expected only after the next frame has found the box in view
  // again.
  box.getComponent<MeshRenderer>()->setEnabled(true);
  EXPECT_EQ(probe.invisible, 2);
  step(*engine);
  EXPECT_EQ(probe.visible, 3);
  step(*engine);
  EXPECT_EQ(probe.visible, 3);
  // The box is neither moved nor switched here: losing the last camera that saw it counts as an
  // exit too.
  camObj.getComponent<Camera>()->setEnabled(false);  // no camera sees it any more
  step(*engine);
  EXPECT_EQ(probe.invisible, 3);
}

INSTANTIATE_TEST_SUITE_P(GpuAndHeadless, VisibilityTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Gpu" : "Headless"; });

// One clip, one second long, with two tracks that both drive the child "Leaf". Between keys the
// values blend in proportion to time, so x is twice the normalized time: at 0.4 the leaf stands at
// x = 0.8.
constexpr const char* kDoorScene = R"({"objects": [
  {"name": "Door", "components": [{"type": "Animation", "clip": "Open", "clips": [
    {"name": "Open", "length": 1, "tracks": [
      {"path": "Leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "Leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]}]}]}],
   "children": [{"name": "Leaf"}]}]})";

// The raw pointers refer to parts of the scene held by `engine`, so they are valid only as long as
// the rig. The constructor checks none of them, and it runs one frame so that tests begin with a
// scene already under way.
struct DoorRig {
  std::unique_ptr<Engine> engine = makeEngine();
  Animation* anim = nullptr;
  Transform* leaf = nullptr;
  DoorRig() {
    loadScene(*engine, kDoorScene);
    SceneObject* door = engine->find("Door");
    anim = door->getComponent<Animation>();
    leaf = door->transform().find("Leaf");
    step(*engine);
  }
};

// Speed and time are set before play(), which must start from them and not rewind. At 60 frames a
// second six steps take 0.1 s, so a clip of one second goes from 0.5 to 0.4.
TEST(Animation, DoorClipAtNegativeSpeedFromHalfWayEndsAtZero) {
  DoorRig d;
  ASSERT_TRUE(d.anim && d.leaf);
  EXPECT_EQ(d.anim->clipName(), "Open");
  AnimationState* s = d.anim->state(d.anim->clipName());
  ASSERT_TRUE(s);
  s->speed = -1;
  s->setNormalizedTime(0.5f);
  ASSERT_TRUE(d.anim->play());
  step(*d.engine, 6);  // 0.1 s back from half way
  EXPECT_TRUE(d.anim->isPlaying());
  EXPECT_NEAR(s->normalizedTime(), 0.4f, 0.02f);
  EXPECT_NEAR(d.leaf->localPosition().x, 0.8f, 0.05f);
  // A full second is more than the 0.4 s left, so the clip runs out at its start. Its time may end
  // slightly below zero, but the pose must rest on the first key.
  step(*d.engine, 60);
  EXPECT_FALSE(d.anim->isPlaying());
  EXPECT_LE(s->normalizedTime(), 0.0f);
  EXPECT_NEAR(d.leaf->localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::angle(d.leaf->localRotation()), 0.0f, 1e-3f);
}

// Forty frames at double speed cover about 1.33 s of a one second clip, so it finishes. Time and
// pose then part ways: the state reads 0 while the leaf stays on the last key, at x = 2 and 90
// degrees.
TEST(Animation, ForwardPlayEndsOpenAndRewindsItsTime) {
  DoorRig d;
  AnimationState* s = d.anim->state("Open");
  s->speed = 2;
  s->setNormalizedTime(0);
  d.anim->play();
  step(*d.engine, 40);
  EXPECT_FALSE(d.anim->isPlaying());
  EXPECT_EQ(s->normalizedTime(), 0.0f);  // a finished clip reads 0, so a closing door sets 1
  EXPECT_NEAR(d.leaf->localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(d.leaf->localEulerAngles().y, 90.0f, 0.01f);
}

TEST(Animation, BadClipsAreSceneErrors) {
  struct Case {
    const char* text;
    const char* says;  // part of the error the load reports
  };
  // Each text is well-formed JSON with a single mistake in its clip, so parsing succeeds and the
  // failure has to come from building the component.
  const Case cases[] = {
      {R"({"objects": [{"components": [{"type": "Animation", "clips": [{"length": 1}]}]}]})", "a clip needs a name"},
      {R"({"objects": [{"components": [{"type": "Animation", "clips": [{"name": "A", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [0,0,0]}]}]}]}]}]})",
       "property must be position, rotation or scale"},
      {R"({"objects": [{"components": [{"type": "Animation", "clips": [{"name": "A", "tracks": [{"keys": [{"time": 1, "value": [0,0,0]}, {"time": 0, "value": [0,0,0]}]}]}]}]}]})",
       "keys must be in time order"},
      {R"({"objects": [{"components": [{"type": "Animation", "clips": [{"name": "A", "tracks": [{"property": [1, 2], "keys": [{"time": 0, "value": [0,0,0]}]}]}]}]}]})",
       "expected a string, got a list"},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case, so nothing a failed load leaves behind can affect the next
    // one.
    auto e = makeEngine();
    nlohmann::json doc;
    ASSERT_TRUE(parseSceneJson(c.text, "t.json", doc).ok);
    const LoadResult r = e->scenes().loadFromJson("T", doc, "t.json");
    EXPECT_FALSE(r.ok) << c.text;
    // Only a part of the message is matched, which leaves the location text around it free to
    // change.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

// A template is built outside a scene load; a track whose property is not a word fails it with a
// message (it once threw past the template builder and ended the game).
TEST(Animation, ABadTrackPropertyInATemplateIsAnErrorNotACrash) {
  auto e = makeEngine();
  Template t;
  t.name = "T";
  t.file = "templates/T.json";
  // The document is parsed through this pointer first and handed to the template afterwards. Its
  // track has a list of key-like objects where the property's name belongs.
  auto root = std::make_shared<nlohmann::json>();
  ASSERT_TRUE(parseSceneJson(R"({"components": [{"type": "Animation", "clips": [{"name": "A", "tracks": [)"
                             R"({"property": [{"time": 0, "value": [1, 1, 1]}], "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]}]})",
                             t.file, *root).ok);
  t.root = root;
  std::string error;
  EXPECT_EQ(instantiateTemplate(e->scene(), t, nullptr, nullptr, nullptr, &error), nullptr);
  // The message has to name the component and the index of the clip, so that the mistake can be
  // found in the template's file.
  EXPECT_NE(error.find("Animation.clips[0]: expected a string"), std::string::npos) << error;
}

}  // namespace
}  // namespace bp::test

/*
 * Checks that scene text becomes live objects with filled components, and that loads, template
 * copies and destruction leave the scene consistent. The tests share a fixture with its own engine
 * and drive it by hand: destruction and scenes asked for with load() take effect when step()
 * reaches the end of a frame, whereas loadNow() acts at once. Probe components note their hooks in
 * the journal under their label, and the tests count entries such as "old:destroy" to see that a
 * hook ran exactly once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/cached_in_children.h"
#include "engine/core/scene_loader.h"
#include "engine/core/template.h"
#include "tests/engine/core/probe_components.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Keeps one sequence going for as long as its component lives, so the scheduler's task count tells
// whether the end of a scene also ends the sequences started in it.
class Looper : public Component {
  BP_COMPONENT(Looper)
 public:
  static void describe(TypeBuilder&) {}
  int ticks = 0;
  Task loop() {
    while (true) {
      co_await WaitForNextFrame{};
      ++ticks;
    }
  }
  void start() override { startTask(loop()); }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is reached through static calls and outlives the engine, so entries of an
    // earlier test would spoil the counts.
    Journal::clear();
    engine = makeEngine();
    // The loader finds a component by its "type" name, so both types must be registered before a
    // scene text mentions them; otherwise the load fails with "unknown component type".
    engine->types().add<Probe>();
    engine->types().add<Looper>();
  }
  // The load error for a scene text, or "" when it loads.
  std::string loadError(const std::string& text) {
    nlohmann::json doc;
    auto r = parseSceneJson(text, "bad.json", doc);
    if (!r) return r.error;
    return engine->scenes().loadFromJson("Bad", doc, "bad.json").error;
  }
  std::unique_ptr<Engine> engine;
};

// A refers to B and B/C, which come later in the file, so references can be resolved only once the
// objects and components they name exist. "target" yields the named object itself, while "buddy"
// names an object and yields its Probe.
TEST_F(Scenes, FieldsOfEveryKindAreFilledFromTheFile) {
  loadScene(*engine, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "x", "number": 3, "speed": 2,
      "flag": true, "mood": "Sleepy", "offset": [1, 2, 3], "tint": "#FF000080",
      "target": "B/C", "buddy": "B", "numbers": [4, 5], "targets": ["B", "B/C"],
      "prefab": "TestCrate"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b", "mood": 1}],
     "children": [{"name": "C"}]}]})");
  auto* p = engine->scene().find("A")->getComponent<Probe>();
  EXPECT_EQ(p->label, "x");
  EXPECT_EQ(p->number, 3);
  EXPECT_EQ(p->speed, 2.0f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->mood, Mood::Sleepy);
  EXPECT_EQ(p->offset, Vec3(1, 2, 3));
  // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->target.get(), engine->scene().findByPath("B/C"));
  EXPECT_EQ(p->buddy.get(), engine->scene().find("B")->getComponent<Probe>());
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->targets[1].get(), engine->scene().findByPath("B/C"));
  ASSERT_TRUE(p->prefab);
  EXPECT_EQ(p->prefab->name, "TestCrate");
  // B gives its mood as the number 1; an enum field takes a number as well as a name.
  EXPECT_EQ(engine->scene().find("B")->getComponent<Probe>()->mood, Mood::Angry);
  // Untouched fields keep their defaults.
  EXPECT_EQ(engine->scene().find("B")->getComponent<Probe>()->number, 7);
}

struct BadCase {
  const char* what;
  const char* text;
  const char* expected;  // part of the error
};

// The wording is part of what is tested: a nested object is named by its path ("A/K"), a list
// element by its index ("Probe.numbers[1]") and a template by the asset file looked for. The
// fraction 1.5 is refused for an int field, not cut to 1.
TEST_F(Scenes, BadFilesGiveErrorsThatNameFileObjectAndField) {
  const BadCase cases[] = {
      {"misspelt field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbr": 1}]}]})",
       "bad.json: object 'A': Probe.numbr: unknown field"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "bad.json: object 'A': unknown component type 'Nope'"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "x"}]}]})",
       "bad.json: object 'A': Probe.number: expected a number, got a string"},
      {"fraction in int", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1.5}]}]})",
       "Probe.number: expected a 32-bit whole number"},
      {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
       "Probe.mood: unknown value 'Happy'"},
      {"missing object", R"({"objects": [{"name": "A", "children": [{"name": "K", "components": [{"type": "Probe", "target": "Ghost"}]}]}]})",
       "bad.json: object 'A/K': Probe.target: no object 'Ghost'"},
      {"missing component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "buddy": "B"}]}, {"name": "B"}]})",
       "Probe.buddy: 'B': that object has no Probe"},
      {"list element", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, "2"]}]}]})",
       "Probe.numbers[1]: expected a number"},
      {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown object key 'colour'"},
      {"missing template", R"({"objects": [{"name": "A", "template": "NoSuchThing"}]})", "no asset named 'templates/NoSuchThing.json'"},
      {"malformed", R"({"objects": [)", "bad.json: not valid JSON"},
      {"not an object", R"([1, 2])", "a scene file must hold a JSON object"},
  };
  // The cases share one engine, so objects left behind by one failed load would show up in the
  // checks of the next.
  for (const auto& c : cases) {
    const std::string err = loadError(c.text);
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    EXPECT_TRUE(engine->scene().objects().empty()) << c.what << ": a failed load leaves nothing";
  }
}

TEST_F(Scenes, NestingAndSizeAreCapped) {
  // Each nested object adds two JSON levels, its own braces and its children list, to the two of
  // the outer document. 100 objects thus reach 2 + 200 = 202 levels and the 30 further down reach
  // 62; both must be refused.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 100; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100; ++i) deep += "]}";
  deep += "]}";
  EXPECT_NE(loadError(deep).find("nested deeper than"), std::string::npos);

  std::string objects = R"({"objects": [)";
  for (int i = 0; i < 30; ++i) objects += R"({"name": "n", "children": [)";
  for (int i = 0; i < 30; ++i) objects += "]}";
  objects += "]}";
  EXPECT_NE(loadError(objects).find("nested deeper than"), std::string::npos);

  // One byte over the limit. Blanks alone are not valid JSON either, so getting the size error
  // shows that the size is checked before the text is parsed.
  std::string huge(scene_limits::kMaxFileBytes + 1, ' ');
  EXPECT_NE(loadError(huge).find("larger than"), std::string::npos);
}

// Hidden is inactive itself, while Kid is active but sits below an inactive parent. Both carry the
// tag and come before Live1 in the file, so a search that missed either kind of hiding would
// return the wrong object.
TEST_F(Scenes, FindByTagSkipsInactiveObjectsAndFindAllListsActiveOnes) {
  loadScene(*engine, R"({"objects": [
    {"name": "Hidden", "tag": "Manager", "active": false},
    {"name": "Parent", "active": false, "children": [{"name": "Kid", "tag": "Manager"}]},
    {"name": "Live1", "tag": "Manager"}, {"name": "Live2", "tag": "Manager"}]})");
  ASSERT_NE(engine->findWithTag("Manager"), nullptr);
  EXPECT_EQ(engine->findWithTag("Manager")->name(), "Live1");
  EXPECT_EQ(engine->findAllWithTag("Manager").size(), 2u);
  EXPECT_EQ(engine->find("Hidden"), nullptr);
  EXPECT_NE(engine->scene().findByPath("Parent/Kid"), nullptr);
  engine->scene().find("Live1")->setActive(false);
  EXPECT_EQ(engine->findWithTag("Manager")->name(), "Live2");
}

TEST_F(Scenes, TemplatesCopyWithCloneNameAtAPoseAndKeepInnerReferences) {
  loadScene(*engine, R"({"objects": [{"name": "Root"}]})");
  auto t = engine->assets().load<Template>("TestCrate");
  ASSERT_TRUE(t);
  SceneObject* c = engine->instantiate(*t, Vec3(5, 0, 2), eulerToQuat({0, 90, 0}));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "TestCrate(Clone)");
  EXPECT_EQ(c->tag(), "Crate");
  EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(5, 0, 2)), 0, 1e-5);
  auto* p = c->getComponent<Probe>();
  // References inside a template are resolved within the copy: target is this copy's own Lid and
  // buddy its own Probe. The last check of the test confirms that a second copy gets a different
  // Lid.
  EXPECT_EQ(p->target.get(), &c->transform().find("Lid")->gameObject());
  EXPECT_EQ(p->buddy.get(), p);
  // No frame has run since the copy was made, so awake ran inside instantiate().
  EXPECT_EQ(Journal::count("crate:awake"), 1);
  // A second copy is independent.
  SceneObject* d = engine->instantiate(*t, engine->scene().find("Root"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->transform().parent(), &engine->scene().find("Root")->transform());
  EXPECT_NE(d->getComponent<Probe>()->target.get(), p->target.get());
}

// A value of the wrong type that a reader meets unchecked (here a track's property given as a
// list) fails the copy with the file named, as it fails a scene's load, instead of escaping.
TEST_F(Scenes, ATemplateCopyWithAValueOfTheWrongTypeFailsInsteadOfThrowing) {
  const char* text = R"({"components": [{"type": "Animation", "clips": [{"name": "Open", "length": 1,
      "tracks": [{"property": [1, 2], "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]}]})";
  Template odd{"Odd", "Odd.json", std::make_shared<nlohmann::json>(nlohmann::json::parse(text))};
  std::string error;
  EXPECT_EQ(instantiateTemplate(engine->scene(), odd, nullptr, nullptr, nullptr, &error), nullptr);
  EXPECT_NE(error.find("Odd.json"), std::string::npos) << error;
}

TEST_F(Scenes, ABrokenTemplateCopyLeavesOtherObjectsOnTheirWayOutAlone) {
  loadScene(*engine, R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
  step(*engine);
  // Old stays in the scene until the end of the frame, marked for removal, while the copy below is
  // attempted and fails. Cleaning up after that failure must not touch Old: removing it early
  // could skip its hooks or run them twice.
  engine->destroy(*engine->scene().find("Old"));
  Template broken{"Broken", "Broken.json",
                  std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"components": [{"type": "Nope"}]})"))};
  EXPECT_EQ(engine->instantiate(broken), nullptr);
  // Old still gets its teardown at the end of the frame.
  step(*engine);
  EXPECT_EQ(Journal::count("old:disable"), 1);
  EXPECT_EQ(Journal::count("old:destroy"), 1);
  EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
  EXPECT_TRUE(engine->scene().objects().empty());
}

TEST_F(Scenes, SceneLoadHappensAtTheEndOfTheFrameAndEndsTheOldScene) {
  ASSERT_TRUE(engine->scenes().loadNow("FixtureB"));
  loadScene(*engine, R"({"objects": [{"name": "Old", "components": [{"type": "Looper"}, {"type": "Probe", "label": "old"}]}]})", "OldScene");
  step(*engine, 3);
  // A Ref turns false once its object is gone, so it can still be tested after the scene change,
  // when a plain pointer would dangle.
  Ref<SceneObject> old = engine->scene().find("Old");
  // The one task is Looper's sequence, which has no end of its own; the count of 0 after the load
  // shows that the scene change ended it.
  EXPECT_EQ(engine->scheduler().taskCount(), 1u);
  engine->scenes().load("FixtureB");
  EXPECT_EQ(engine->scenes().activeSceneName(), "OldScene");  // not yet
  step(*engine);
  EXPECT_EQ(engine->scenes().activeSceneName(), "FixtureB");
  EXPECT_FALSE(old);
  EXPECT_EQ(Journal::count("old:destroy"), 1);
  EXPECT_EQ(engine->scheduler().taskCount(), 0u);
  EXPECT_NE(engine->findWithTag("B"), nullptr);
  EXPECT_TRUE(engine->log().contains("scene FixtureB"));
  // Unknown scenes change nothing.
  engine->scenes().load("../etc/passwd");
  step(*engine);
  EXPECT_EQ(engine->scenes().activeSceneName(), "FixtureB");
  EXPECT_TRUE(engine->log().contains("no scene named '../etc/passwd'"));
}

TEST_F(Scenes, BackgroundLoadBecomesActiveWhenReadyAndKeptObjectsSurvive) {
  loadScene(*engine, R"({"objects": [{"name": "Service", "components": [{"type": "Probe", "label": "svc"}]}, {"name": "Gone"}]})");
  engine->keepAcrossLoads(*engine->scene().find("Service"));
  auto op = engine->scenes().loadAsync("FixtureB");
  // The sleep gives the background work real time, and the steps give the engine frames in which
  // to take over the result. The limit of 2000 rounds turns a load that hangs into a failed
  // ASSERT, not an endless test.
  for (int i = 0; i < 2000 && !op->done; ++i) {
    step(*engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->done);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(engine->scenes().activeSceneName(), "FixtureB");
  EXPECT_EQ(engine->find("Gone"), nullptr);
  ASSERT_NE(engine->find("Service"), nullptr);
  EXPECT_EQ(Journal::count("svc:destroy"), 0);
}

TEST_F(Scenes, ANewerBackgroundLoadEndsTheOlderOne) {
  loadScene(*engine, R"({"objects": [{"name": "Start"}]})");
  auto first = engine->scenes().loadAsync("FixtureB");
  auto second = engine->scenes().loadAsync("FixtureB");
  // No frame has run since the second call, so that call itself ends the first load, although both
  // name the same scene. Setting failed as well lets a caller tell a replaced load from one that
  // became active.
  EXPECT_TRUE(first->done) << "nobody waits for a load that will never become active";
  EXPECT_TRUE(first->failed);
  for (int i = 0; i < 2000 && !second->done; ++i) {
    step(*engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(second->done);
  EXPECT_FALSE(second->failed);
  EXPECT_EQ(engine->scenes().activeSceneName(), "FixtureB");
}

TEST_F(Scenes, AChildMovedAwayFromItsDestroyedParentStillGoesThroughItsHooks) {
  loadScene(*engine, R"({"objects": [{"name": "Parent", "children": [
      {"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]}, {"name": "Elsewhere"}]})");
  step(*engine);
  SceneObject* kid = engine->scene().findByPath("Parent/Kid");
  // This call settles Kid's fate together with Parent's, wherever Kid hangs when the frame ends.
  // The move on the next line therefore does not save it, and its hooks must still run once each.
  // The pointer stays usable for the move because destruction is deferred.
  engine->destroy(*engine->scene().find("Parent"));
  kid->transform().setParent(&engine->scene().find("Elsewhere")->transform());
  step(*engine);
  EXPECT_EQ(Journal::count("kid:disable"), 1);
  EXPECT_EQ(Journal::count("kid:destroy"), 1);
  EXPECT_EQ(engine->scene().findByPath("Elsewhere/Kid"), nullptr);
  EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
}

// A list of the components below an object kept between frames follows every change that alters
// what a fresh search finds: a component added or destroyed, a child hidden or shown, moved away
// or back.
TEST_F(Scenes, ComponentsKeptFromBelowAnObjectFollowEveryChangeOfItsTree) {
  loadScene(*engine, R"({"objects": [{"name": "Car", "children": [
      {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]}, {"name": "Elsewhere"}]})");
  step(*engine);
  SceneObject& car = *engine->scene().find("Car");
  SceneObject& a = *engine->scene().findByPath("Car/A");
  SceneObject& b = *engine->scene().findByPath("Car/B");
  SceneObject& elsewhere = *engine->scene().find("Elsewhere");
  // One cache serves the whole table, so a change it misses shows up as a stale list in that row.
  CachedInChildren<Probe> kept;
  auto labels = [](const std::vector<Probe*>& found) {
    std::string s;
    for (const Probe* p : found) s += p->label;
    return s;
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
    const char* found;
  };
  // The rows build on each other. A, moved away and back, rejoins as the last child, which turns
  // "cab" into "cba". A destroyed component drops out at once, giving "ba" before a frame has run,
  // while the component of a destroyed object is found until the frame ends. That is why "B
  // destroyed" still expects "ba" and the row after it, which changes nothing, expects "a".
  const Change changes[] = {
      {"nothing", [] {}, "ab"},
      {"a probe added to the car", [&] { car.addComponent<Probe>().label = "c"; }, "cab"},
      {"B hidden", [&] { b.setActive(false); }, "ca"},
      {"B shown", [&] { b.setActive(true); }, "cab"},
      {"A moved elsewhere", [&] { a.transform().setParent(&elsewhere.transform()); }, "cb"},
      {"A moved back", [&] { a.transform().setParent(&car.transform()); }, "cba"},
      {"the car's probe destroyed", [&] { engine->destroy(*car.getComponent<Probe>()); }, "ba"},
      {"a frame later", [&] { step(*engine); }, "ba"},
      {"B destroyed (gone at the end of the frame)", [&] { engine->destroy(b); }, "ba"},
      {"B gone", [] {}, "a"},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(labels(kept.of(car)), c.found) << c.what;
    EXPECT_EQ(labels(car.getComponentsInChildren<Probe>()), c.found) << c.what;
    step(*engine);
    // Compared with a fresh search and not with c.found, since the frame itself can change the
    // answer: after "B destroyed" the step takes "ba" to "a".
    EXPECT_EQ(labels(kept.of(car)), labels(car.getComponentsInChildren<Probe>())) << c.what << ", after a frame";
  }
}

// A scene file read again is parsed again only if it changed; a changed file of the same size is
// read anew, and every load builds fresh objects.
TEST_F(Scenes, ASceneFileIsReadAgainWhenItChangesAndEachLoadBuildsFreshObjects) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bp_scene_cache_" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  engine->assets().addRoot(root);
  const fs::path file = root / "scenes" / "Edited.json";
  auto write = [&](const char* name) {
    std::ofstream(file) << R"({"objects": [{"name": ")" << name << R"(", "components": [{"type": "Probe", "label": "p"}]}]})";
  };
  write("One");
  ASSERT_TRUE(engine->scenes().loadNow("Edited"));
  // If the next load reused live objects, or if play could alter the parsed document kept for
  // reuse, the new Probe would not read "p".
  engine->scene().find("One")->getComponent<Probe>()->label = "changed in play";
  ASSERT_TRUE(engine->scenes().loadNow("Edited"));
  ASSERT_NE(engine->scene().find("One"), nullptr);
  EXPECT_EQ(engine->scene().find("One")->getComponent<Probe>()->label, "p");

  write("Two");  // the same size; some file systems keep whole seconds, so the time is moved on
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  ASSERT_TRUE(engine->scenes().loadNow("Edited"));
  EXPECT_EQ(engine->scene().find("One"), nullptr);
  EXPECT_NE(engine->scene().find("Two"), nullptr);

  std::ofstream(file) << "{ not json";
  // Writing sets the file's time back to the present, so the shift must be larger than the last
  // one. With whole-second times and both writes in second 100, the text read last carries 102;
  // adding 2 would give 102 again, while adding 4 gives 104.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(4));
  EXPECT_FALSE(engine->scenes().loadNow("Edited"));
  EXPECT_TRUE(engine->log().contains("not valid JSON"));
  fs::remove_all(root);
}

// Clearing a scene frees its objects together; an object of the scene parented under one kept
// across loads is unlinked from it, and one kept under the dying scene's object is set free.
TEST_F(Scenes, ClearingASceneUnlinksObjectsParentedAcrossScenes) {
  loadScene(*engine, R"({"objects": [{"name": "Kept"}, {"name": "Holder"}, {"name": "Lodger"},
      {"name": "Visitor", "components": [{"type": "Probe", "label": "visitor"}]}]})");
  SceneObject* kept = engine->scene().find("Kept");
  SceneObject* lodger = engine->scene().find("Lodger");
  engine->keepAcrossLoads(*kept);
  engine->keepAcrossLoads(*lodger);
  engine->scene().find("Visitor")->transform().setParent(&kept->transform());
  lodger->transform().setParent(&engine->scene().find("Holder")->transform());
  step(*engine);
  ASSERT_TRUE(engine->scenes().loadNow("FixtureB"));
  // Visitor is freed with the scene, so an entry for it left among Kept's children would point to
  // freed memory. The same goes for Lodger's parent pointer once Holder is gone.
  EXPECT_EQ(kept->transform().childCount(), 0);
  EXPECT_EQ(Journal::count("visitor:destroy"), 1);
  EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
  EXPECT_EQ(lodger->transform().parent(), nullptr);
  EXPECT_EQ(engine->find("Kept"), kept);
}

}  // namespace
}  // namespace bp::test

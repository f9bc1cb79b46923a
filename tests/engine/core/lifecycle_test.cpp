/*
 * Drives real scenes through load, frames, hiding, destruction and unloading, and checks which
 * component hooks ran and in what order. Scenes come from inline JSON, step() runs frames, and the
 * Probe components in them write each hook to the shared Journal, which the tests then compare
 * with an expected list. Component types named in JSON have to be registered with the engine
 * before the scene is loaded. Small components defined beside their tests hide, destroy, create or
 * throw from inside a hook, to show that the engine copes with changes made while it is calling
 * hooks.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe_components.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is static and outlives each fixture, so lines from an earlier test, its teardown
    // included, would otherwise show up in this one.
    Journal::clear();
    engine = makeEngine();
    engine->types().add<Probe>();
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(Lifecycle, AwakeEnableAtLoadThenStartBeforeFirstUpdateOnce) {
  loadScene(*engine, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"a:awake", "a:enable"}));
  step(*engine, 3);
  // Probe notes only its first update, so three frames leave a single "a:update" line. The counter
  // checked next shows that all three ran.
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
  EXPECT_EQ(engine->scene().find("A")->getComponent<Probe>()->updates, 3);
}

TEST_F(Lifecycle, HidingAParentDisablesTheSubtreeAndShowingEnablesIt) {
  loadScene(*engine, R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}],
      "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}],
                    "children": [{"name": "G", "active": false, "components": [{"type": "Probe", "label": "g"}]}]}]}]})");
  step(*engine);
  SceneObject* p = engine->scene().find("P");
  Journal::clear();
  p->setActive(false);
  // G is missing here because it is inactive itself: it was never enabled, so it has nothing to
  // disable.
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"p:disable", "c:disable"}));
  EXPECT_FALSE(engine->scene().findByPath("P/C")->activeInHierarchy());
  Journal::clear();
  p->setActive(true);
  // Showing the objects again repeats only the enable hook. Awake and start run once in a
  // component's life.
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"p:enable", "c:enable"}));
  // The grandchild was never active: no awake until it is shown, then awake, enable and start.
  Journal::clear();
  engine->scene().findByPath("P/C/G")->setActive(true);
  step(*engine);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"g:awake", "g:enable", "g:start", "g:update"}));
}

// Hides its own object from awake, as an overlay that is not wanted this time does.
class HideOnAwake : public Component {
  BP_COMPONENT(HideOnAwake)
 public:
  static void describe(TypeBuilder&) {}
  // Runs while the engine is still waking the objects of the scene, so the objects and components
  // yet to be woken must be checked against the new state.
  void awake() override { gameObject().setActive(false); }
};

TEST_F(Lifecycle, ObjectHiddenByItsOwnAwakeKeepsItsSubtreeAsleep) {
  // Hidden at the root of the scene and one level down: neither the later component on the
  // object nor anything below it wakes, runs or counts as active.
  for (const char* where : {"root", "nested"}) {
    SCOPED_TRACE(where);
    engine = makeEngine();
    engine->types().add<Probe>();
    engine->types().add<HideOnAwake>();
    // Cleared after the previous engine has been replaced, so anything its teardown noted in the
    // first pass does not count in the second.
    Journal::clear();
    const std::string overlay = R"({"name": "Overlay", "components": [{"type": "HideOnAwake"}, {"type": "Probe", "label": "o"}],
        "children": [{"name": "Card", "components": [{"type": "Probe", "label": "c"}],
                      "children": [{"name": "Hint", "components": [{"type": "Probe", "label": "h"}]}]}]})";
    const bool nested = std::string_view(where) == "nested";
    loadScene(*engine, nested ? R"({"objects": [{"name": "HUD", "children": [)" + overlay + "]}]}"
                              : R"({"objects": [)" + overlay + "]}");
    step(*engine, 2);
    EXPECT_EQ(Journal::lines(), std::vector<std::string>{});
    SceneObject* o = engine->scene().findByPath(nested ? "HUD/Overlay" : "Overlay");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_FALSE(engine->scene().findByPath(nested ? "HUD/Overlay/Card/Hint" : "Overlay/Card/Hint")->activeInHierarchy());
    EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
    // Shown later, the whole overlay wakes and runs.
    o->setActive(true);
    step(*engine);
    for (const char* label : {"o", "c", "h"}) {
      EXPECT_EQ(Journal::count(std::string(label) + ":awake"), 1) << label;
      EXPECT_EQ(Journal::count(std::string(label) + ":update"), 1) << label;
    }
  }
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
  loadScene(*engine, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a", "enabled": false}]}]})");
  step(*engine, 2);
  // Being disabled holds back enable, start and update, but not awake, which depends on the object
  // being active.
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"a:awake"}));
  engine->scene().find("A")->getComponent<Probe>()->setEnabled(true);
  step(*engine);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
}

// Destroys another object (and then itself) from its update.
class Destroyer : public Component {
  BP_COMPONENT(Destroyer)
 public:
  Ref<SceneObject> victim;
  bool destroySelf = false;
  static void describe(TypeBuilder& t) { t.field("victim", &Destroyer::victim).field("destroySelf", &Destroyer::destroySelf); }
  // The Ref tests false once its object is gone, so later frames do not destroy the victim twice.
  // Passing *this removes only this component and leaves its object in the scene.
  void update() override {
    if (victim) destroy(*victim);
    if (destroySelf) destroy(*this);
  }
};

TEST_F(Lifecycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
  engine->types().add<Destroyer>();
  loadScene(*engine, R"({"objects": [
      {"name": "Killer", "components": [{"type": "Destroyer", "victim": "Victim", "destroySelf": true}]},
      {"name": "Victim", "components": [{"type": "Probe", "label": "v"}],
       "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "k"}]}]}]})");
  // Held as Refs and not as plain pointers because the objects are gone after the step: a Ref then
  // reads as empty, where a pointer would dangle.
  Ref<SceneObject> victim = engine->scene().find("Victim");
  Ref<SceneObject> kid = engine->scene().findByPath("Victim/Kid");
  Ref<SceneObject> killer = engine->scene().find("Killer");
  step(*engine);
  // The victim still updated in the frame it was destroyed, then was disabled and destroyed.
  EXPECT_EQ(Journal::count("v:update"), 1);
  EXPECT_LT(Journal::indexOf("v:disable"), Journal::indexOf("v:destroy"));
  EXPECT_GE(Journal::indexOf("k:destroy"), 0);
  EXPECT_FALSE(victim);
  EXPECT_FALSE(kid);
  ASSERT_TRUE(killer);
  EXPECT_EQ(killer->getComponent<Destroyer>(), nullptr);
  step(*engine, 2);
  // Only Killer is left, since Kid went together with its parent Victim.
  EXPECT_EQ(engine->scene().objects().size(), 1u);
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
  loadScene(*engine, R"({"objects": [{"name": "A"}]})");
  step(*engine);
  // Awake and enable have already run when addComponent returns, while start and update wait for
  // the next step. The journal shows "probe" because no JSON set the label.
  auto& p = engine->scene().find("A")->addComponent<Probe>();
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"probe:awake", "probe:enable"}));
  step(*engine);
  EXPECT_EQ(p.updates, 1);
  EXPECT_TRUE(p.started());
}

// Added straight through addComponent and never named in JSON, so unlike Destroyer it is not
// registered with the engine's types.
struct Thrower : Component {
  BP_COMPONENT(Thrower)
  static void describe(TypeBuilder&) {}
  void update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  loadScene(*engine, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  engine->scene().find("A")->addComponent<Thrower>();
  // Two frames, so that the Probe's count of 2 shows that neither the frame with the first
  // exception nor the one after it was cut short.
  step(*engine, 2);
  EXPECT_TRUE(engine->log().contains("error in Thrower.update on 'A': boom"));
  EXPECT_EQ(engine->scene().find("A")->getComponent<Probe>()->updates, 2);
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

TEST_F(Lifecycle, EnabledComponentListsFollowEnableDisableHideAndDestroy) {
  loadScene(*engine, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Probe", "enabled": false}]},
      {"name": "C", "active": false, "components": [{"type": "Probe"}]}]})");
  // Asks the engine again at each call and returns the owners' names in the order of the engine's
  // list.
  auto listed = [&] {
    std::vector<std::string> names;
    for (Component* c : engine->enabledOfType<Probe>()) names.push_back(c->gameObject().name());
    return names;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"A"}));
  // B becomes listed through its component's own switch and C through its object's, so both ways
  // into the list are covered.
  engine->scene().findByPath("B")->getComponent<Probe>()->setEnabled(true);
  engine->scene().findByPath("C")->setActive(true);
  EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C"}));
  engine->scene().find("A")->setActive(false);
  engine->destroy(*engine->scene().find("B"));
  // Hiding A works at once, but the destruction of B is only carried out at the end of a frame, so
  // a step is needed before the list is read.
  step(*engine);
  EXPECT_EQ(listed(), (std::vector<std::string>{"C"}));
  engine->scenes().loadNow("FixtureB");
  EXPECT_TRUE(listed().empty());
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

// Takes another object with it when it goes (a marker, a trail).
class TakesPartner : public Component {
  BP_COMPONENT(TakesPartner)
 public:
  Ref<SceneObject> partner;
  static void describe(TypeBuilder& t) { t.field("partner", &TakesPartner::partner); }
  // The partner may already have been destroyed, in which case the Ref is empty and there is
  // nothing to do.
  void onDestroy() override {
    if (partner) destroy(*partner);
  }
};

TEST_F(Lifecycle, ObjectDestroyedFromOnDestroyIsDisabledAndDestroyedToo) {
  engine->types().add<TakesPartner>();
  loadScene(*engine, R"({"objects": [
      {"name": "Leader", "components": [{"type": "TakesPartner", "partner": "Partner"}]},
      {"name": "Partner", "components": [{"type": "Probe", "label": "p"}]}]})");
  step(*engine);
  engine->destroy(*engine->scene().find("Leader"));
  // A single step has to finish the whole chain: the partner is only handed over for destruction
  // while Leader is being destroyed, and it still has to get its disable and destroy hooks in this
  // same frame.
  step(*engine);
  EXPECT_EQ(Journal::count("p:disable"), 1);
  EXPECT_EQ(Journal::count("p:destroy"), 1);
  EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
  EXPECT_TRUE(engine->scene().objects().empty());
}

// Leaves debris behind when it goes, also when its scene is unloaded.
class LeavesDebris : public Component {
  BP_COMPONENT(LeavesDebris)
 public:
  static void describe(TypeBuilder&) {}
  // Adds a new live object to a scene that may be in the middle of being taken down. Its Probe is
  // awake and enabled at once, so it is owed disable and destroy as well.
  void onDestroy() override { scene().createObject("Debris").addComponent<Probe>(); }
};

TEST_F(Lifecycle, ObjectsMadeWhileASceneIsUnloadedGoWithItThroughTheirHooks) {
  engine->types().add<LeavesDebris>();
  loadScene(*engine, R"({"objects": [{"name": "Crate", "components": [{"type": "LeavesDebris"}]}]})");
  step(*engine);
  // Unloading destroys Crate, whose hook creates Debris after the unload has begun. One enable,
  // one disable and one destroy show that the latecomer was cleaned up too, and not dropped
  // without its hooks or left in the enabled list.
  engine->scenes().loadNow("FixtureB");
  EXPECT_EQ(Journal::count("probe:enable"), 1);
  EXPECT_EQ(Journal::count("probe:disable"), 1);
  EXPECT_EQ(Journal::count("probe:destroy"), 1);
  EXPECT_TRUE(engine->enabledOfType<Probe>().empty());
}

}  // namespace
}  // namespace bp::test

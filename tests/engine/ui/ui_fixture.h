/*
 * Builds a new engine for each UI test and offers short calls to load a scene, find a rectangle
 * and work the mouse. Each mouse helper hands one event to Input and then steps the engine, so its
 * effects can be checked as soon as it returns. What the Recorders receive goes into one list
 * shared by the whole process, which the fixture empties before each test. A scene has to be
 * loaded before positions are asked for.
 */
#pragma once
// A headless engine with a Recorder component type whose operations and pointer hooks write
// what they got into a shared list, and helpers to work the pointer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_engine.h"

namespace bp::test {

// A static inside an inline function is one object for the whole program, so the Recorders and the
// tests see the same list.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

class Recorder : public Component {
  BP_COMPONENT(Recorder)
 public:
  void hit() { calls().push_back(gameObject().name() + ".hit"); }
  void take(int v) { calls().push_back(gameObject().name() + ".take " + std::to_string(v)); }
  void say(std::string s) { calls().push_back(gameObject().name() + ".say " + s); }
  void flag(bool b) { calls().push_back(gameObject().name() + ".flag " + (b ? "true" : "false")); }
  void amount(float f) { calls().push_back(gameObject().name() + ".amount " + std::to_string(f)); }
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  void onEndDrag(const PointerEvent& e) override { note("end", e); }
  // These names are what scenes and scripts use to reach the methods; a method left out here
  // cannot be called from them.
  static void describe(TypeBuilder& t) {
    t.field("recordPointer", &Recorder::recordPointer);
    t.op("hit", &Recorder::hit).op("take", &Recorder::take).op("say", &Recorder::say)
        .op("flag", &Recorder::flag).op("amount", &Recorder::amount);
  }
  // Turned off in a scene, it keeps pointer events out of the list, so only the operations called
  // on the object show.
  bool recordPointer = true;

 private:
  void note(const char* what, const PointerEvent&) {
    if (recordPointer) calls().push_back(gameObject().name() + "." + what);
  }
};

struct UiTest : ::testing::Test {
  // Has to stay above input and ui, which are references to services this engine owns.
  std::unique_ptr<Engine> engine = makeEngine();
  Input& input = *engine->service<Input>();
  UiSystem& ui = *engine->service<UiSystem>();

  UiTest() {
    // Has to happen before load(), because the scenes name this type.
    engine->types().add<Recorder>();
    calls().clear();
    ui.keepOverlay(true);  // these tests read the draw list
  }
  void load(const std::string& json) { loadScene(*engine, json); }
  RectTransform& rect(const std::string& path) {
    SceneObject* o = engine->scene().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<RectTransform>();
  }
  // Positions within a rectangle run from 0 to 1 on each axis, so 0.5 twice is its middle.
  Vec2 centre(const std::string& path) { return Vec2(rect(path).worldPointOf({0.5f, 0.5f})); }
  void press(Vec2 p) {
    input.mouseButtonEvent(true, p);
    step(*engine);
  }
  void moveTo(Vec2 p) {
    input.mouseMove(p);
    step(*engine);
  }
  void release(Vec2 p) {
    input.mouseButtonEvent(false, p);
    step(*engine);
  }
  // Takes two frames, one for the press and one for the release, and the click comes with the
  // second.
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
};

}  // namespace bp::test

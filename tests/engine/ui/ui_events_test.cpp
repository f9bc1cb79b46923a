// Pointer events, buttons, toggles, sliders and event triggers, driven through Input as the
// mouse (touch 0) would drive them.

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bp::test {
namespace {

// Play's label is anchored to all four corners with no extra size, so it covers the whole button.
// The three bindings take an int, a string and nothing. Locked has the same size, sits 200 units
// away and starts switched off.
const char* kButtons = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 80]},
      {"type": "UiImage"},
      {"type": "Button", "onClick": [{"target": "Logic", "component": "Recorder", "op": "take", "arg": 7},
                                     {"target": "Logic", "component": "Recorder", "op": "say", "arg": "pause"},
                                     {"target": "Logic", "component": "Recorder", "op": "hit"}]}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play"}]}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, -200]},
      {"type": "UiImage"},
      {"type": "Button", "interactable": false,
       "onClick": [{"target": "Logic", "component": "Recorder", "op": "hit"}]}]}
  ]}]})";

TEST_F(UiTest, TapOnButtonCallsItsBindingsInOrderWithTheirArguments) {
  load(kButtons);
  tap(centre("Canvas/Play"));
  // Play has no Recorder of its own, so the list holds only what its bindings called on Logic.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Logic.take 7", "Logic.say pause", "Logic.hit"}));
}

TEST_F(UiTest, TapOnTheButtonsLabelReachesTheButton) {
  load(kButtons);
  // The label covers the button and is hit first; having only layout and drawing components,
  // it passes the event to its parent.
  EXPECT_EQ(ui.raycast(centre("Canvas/Play")), engine->scene().findByPath("Canvas/Play/Label"));
  // The button reaches 100 units sideways and 40 up or down from its centre, so an offset of (90,
  // 30) is still inside, near a corner.
  tap(centre("Canvas/Play") + Vec2(90, 30));
  EXPECT_EQ(calls().size(), 3u);
}

TEST_F(UiTest, ButtonThatIsNotInteractableIgnoresTaps) {
  load(kButtons);
  tap(centre("Canvas/Locked"));
  EXPECT_TRUE(calls().empty());
  // Switched on at run time, it works.
  engine->scene().findByPath("Canvas/Locked")->getComponent<Button>()->setInteractable(true);
  tap(centre("Canvas/Locked"));
  // Exactly one entry: the tap made while the button was off was dropped, not kept for later.
  EXPECT_EQ(calls(), std::vector<std::string>{"Logic.hit"});
}

TEST_F(UiTest, PressThenReleaseElsewhereIsNoClick) {
  load(kButtons);
  press(centre("Canvas/Play"));
  // The pointer leaves the button while held. A click needs the press and the release on the same
  // element.
  moveTo({10, 10});
  release({10, 10});
  EXPECT_TRUE(calls().empty());
  tap({10, 10});  // on nothing at all
  EXPECT_TRUE(calls().empty());
}

TEST_F(UiTest, ClickWorksAtTimeScaleZero) {
  load(kButtons);
  // Scaled game time stands still here, but the press and the release must still be handled, as
  // they would have to be on a pause screen.
  engine->time().setTimeScale(0);
  tap(centre("Canvas/Play"));
  EXPECT_EQ(calls().size(), 3u);
}

// Back spans x from -300 to 300 around the middle and Knob from -250 to -150, so the knob lies
// wholly over it. As the later sibling Knob is on top, and each has a Recorder, so the names show
// who got an event.
const char* kDrag = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "UiImage"}, {"type": "Recorder"}]},
    {"name": "Knob", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [-200, 0]},
      {"type": "UiImage"}, {"type": "Recorder"}]}
  ]}]})";

TEST_F(UiTest, DragSequenceReachesTheElementUnderThePointer) {
  load(kDrag);
  const Vec2 start = centre("Canvas/Knob");
  press(start);
  moveTo(start + Vec2(2, 0));   // under the drag threshold: no drag yet
  moveTo(start + Vec2(40, 0));  // begins, and is the first drag step
  moveTo(start + Vec2(400, 0)); // far outside the knob: still the knob's drag
  release(start + Vec2(400, 0));
  // There is no click, because the pointer is released away from the knob. The release point lies
  // over Back, which gets nothing: the element that took the press keeps the pointer until it is
  // released.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Knob.down", "Knob.begin", "Knob.drag", "Knob.drag",
                                               "Knob.up", "Knob.end"}));
}

TEST_F(UiTest, TopmostElementTakesThePressAndTheOneBehindGetsTheRest) {
  load(kDrag);
  tap(centre("Canvas/Knob"));
  // 100 units right of the middle is clear of the knob, which ends at -150.
  tap(centre("Canvas/Back") + Vec2(100, 0));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Knob.down", "Knob.up", "Knob.click", "Back.down",
                                               "Back.up", "Back.click"}));
}

TEST_F(UiTest, HiddenElementsTakeNoHits) {
  load(kDrag);
  // An inactive object still has a position, so centre() works on it below, but the tap falls
  // through to Back.
  engine->scene().findByPath("Canvas/Knob")->setActive(false);
  tap(centre("Canvas/Knob"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Back.down", "Back.up", "Back.click"}));
}

TEST_F(UiTest, TouchesAreSeparatePointers) {
  load(kDrag);
  // Both fingers go down before the same step, then lift in the opposite order. Each finger
  // remembers its own pressed element, so each gets its own click.
  input.touchDown(5, centre("Canvas/Knob"));
  input.touchDown(6, centre("Canvas/Back") + Vec2(150, 0));
  step(*engine);
  input.touchUp(6, centre("Canvas/Back") + Vec2(150, 0));
  step(*engine);
  input.touchUp(5, centre("Canvas/Knob"));
  step(*engine);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Knob.down", "Back.down", "Back.up", "Back.click",
                                               "Knob.up", "Knob.click"}));
}

TEST_F(UiTest, EventTriggerEntriesFromTheSceneAndAddedAtRunTime) {
  load(R"({"objects": [
    {"name": "Logic", "components": [{"type": "Recorder", "recordPointer": false}]},
    {"name": "Pedal", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 0]},
      {"type": "UiImage"},
      {"type": "EventTrigger", "triggers": [
        {"event": "PointerDown", "bindings": [{"target": "Logic", "component": "Recorder", "op": "flag", "arg": true}]},
        {"event": "PointerUp", "bindings": [{"target": "Logic", "component": "Recorder", "op": "flag", "arg": false}]}]}]}
  ]})");
  auto* trigger = engine->scene().findByPath("Pedal")->getComponent<EventTrigger>();
  std::vector<Vec2> drags;
  // The callback fills a local list by reference, so it must not run after this test has returned.
  trigger->add(EventTriggerType::Drag, [&](const PointerEvent& e) { drags.push_back(e.position); });
  const Vec2 c = centre("Pedal");
  press(c);
  moveTo(c + Vec2(20, 0));
  release(c + Vec2(20, 0));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Logic.flag true", "Logic.flag false"}));
  // A single move of 20 units passes the drag threshold and delivers the first drag step as well.
  // The release adds no further step.
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0], c + Vec2(20, 0));
}

TEST_F(UiTest, EventTriggerMemberCallbackStopsWithItsComponent) {
  load(R"({"objects": [{"name": "Pad", "components": [
      {"type": "RectTransform"}, {"type": "UiImage"}, {"type": "EventTrigger"}]},
    {"name": "Logic", "components": [{"type": "Recorder"}]}]})");
  auto* rec = engine->scene().findByPath("Logic")->getComponent<Recorder>();
  auto* trigger = engine->scene().findByPath("Pad")->getComponent<EventTrigger>();
  // The trigger on Pad calls a method of a component on another object. Logic has no rectangle
  // that could be hit, so its click entry can only come through this callback.
  trigger->add(EventTriggerType::PointerClick, *rec, &Recorder::onPointerClick);
  tap(centre("Pad"));
  EXPECT_EQ(calls(), std::vector<std::string>{"Logic.click"});
  engine->destroy(*rec);
  // Lets the engine finish the destruction before the next tap; rec must not be used from here on.
  step(*engine);
  tap(centre("Pad"));
  // Still one entry: the callback went quiet with its component, although the trigger itself lives
  // on.
  EXPECT_EQ(calls().size(), 1u);
}

// These bindings carry no argument of their own, so Logic receives the control's new value: a bool
// from the toggle, a float from the slider. The slider's starting value of 5 lies outside its
// range on purpose.
const char* kControls = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Recorder", "recordPointer": false}]},
  {"name": "Night", "components": [
    {"type": "RectTransform", "sizeDelta": [60, 60], "anchoredPosition": [-300, 0]},
    {"type": "UiImage"},
    {"type": "Toggle", "isOn": false, "graphic": "Night/Check",
     "onValueChanged": [{"target": "Logic", "component": "Recorder", "op": "flag"}]}],
   "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "UiImage"}]}]},
  {"name": "Scale", "components": [
    {"type": "RectTransform", "sizeDelta": [400, 40]},
    {"type": "UiImage"},
    {"type": "Slider", "minValue": 0.2, "maxValue": 0.8, "value": 5,
     "onValueChanged": [{"target": "Logic", "component": "Recorder", "op": "amount"}]}]}
]})";

TEST_F(UiTest, ToggleFlipsOnClickAndPassesItsState) {
  load(kControls);
  auto* t = engine->scene().findByPath("Night")->getComponent<Toggle>();
  auto* check = engine->scene().findByPath("Night/Check")->getComponent<Graphic>();
  // The toggle loads as off, and its check graphic is hidden by an alpha of 0 while the object
  // stays active.
  EXPECT_EQ(check->drawColor().a, 0.0f);
  tap(centre("Night"));
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(check->drawColor().a, 1.0f);
  // Setting the state from code calls the binding just as a tap does, which gives the second entry
  // below.
  t->setIsOn(false);
  t->setIsOn(false);  // no change, no call
  EXPECT_EQ(calls(), (std::vector<std::string>{"Logic.flag true", "Logic.flag false"}));
}

TEST_F(UiTest, SliderClampsItsValue) {
  load(kControls);
  auto* s = engine->scene().findByPath("Scale")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(s->value(), 0.8f);  // the scene's 5, clamped
  struct Case { float set, expect; };
  // Values beyond an end go to that end, and NaN, which no comparison would catch as too low or
  // too high, goes to the minimum.
  for (Case c : {Case{-3, 0.2f}, Case{0.5f, 0.5f}, Case{9, 0.8f}, Case{std::nanf(""), 0.2f}}) {
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expect) << c.set;
  }
  // The NaN case left the value at 0.2. That is still in range under the new maximum, so it stays;
  // the 1 set next is cut to 0.4.
  s->setMaxValue(0.4f);
  EXPECT_FLOAT_EQ(s->value(), 0.2f);
  s->setValue(1);
  EXPECT_FLOAT_EQ(s->value(), 0.4f);
}

TEST_F(UiTest, SliderFollowsThePointerWithinItsRange) {
  load(kControls);
  auto* s = engine->scene().findByPath("Scale")->getComponent<Slider>();
  auto& r = rect("Scale");
  // The point at 0 across and 0.5 up is the middle of the left edge, where the slider's minimum
  // lies.
  const Vec2 left = Vec2(r.worldPointOf({0, 0.5f}));
  press(left + Vec2(100, 0));  // a quarter of the way
  // The press alone sets the value, before any drag. The slider is 400 units wide, so 100 is a
  // quarter, and 0.2 + 0.25 * 0.6 = 0.35.
  EXPECT_NEAR(s->value(), 0.35f, 1e-4);
  moveTo(left + Vec2(900, 0));  // dragged past the end
  EXPECT_FLOAT_EQ(s->value(), 0.8f);
  release(left + Vec2(900, 0));
  // std::to_string is what Recorder::amount uses too, so both texts have the same number of
  // decimals.
  EXPECT_EQ(calls().back(), "Logic.amount " + std::to_string(0.8f));
}

}  // namespace
}  // namespace bp::test

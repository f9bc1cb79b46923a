// Scripted input: parsing with line numbers, and commands reaching the UI and components.

#include "engine/ui/script_player.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bp::test {
namespace {

// Adds the script player to the UI fixture. The base is built first, so the engine exists and
// knows the Recorder type before a script that names it is loaded.
struct ScriptTest : UiTest {
  ScriptPlayer& player = *engine->service<ScriptPlayer>();
  void script(const std::string& text) {
    std::string err;
    ASSERT_TRUE(player.load(text, "flow.txt", engine->types(), err)) << err;
  }
};

TEST_F(ScriptTest, LinesThatDoNotParseAreNamedByNumber) {
  struct Case { const char* text; const char* error; };
  for (Case c : {Case{"at 1 tap Play\nat x tap Play", "flow.txt:2: expected 'at FRAME COMMAND ...'"},
                 Case{"\n# comment\nat 3 jump", "flow.txt:3: unknown command 'jump'"},
                 Case{"at 1 tap", "flow.txt:1: tap needs one element name"},
                 Case{"at 1 drag Wheel 10 0 0", "flow.txt:1: drag needs NAME DX DY FRAMES (FRAMES at least 1)"},
                 Case{"at 1 touch 1 2 hover", "flow.txt:1: touch phase must be down, move or up, not 'hover'"},
                 Case{"at 1 key f13 down", "flow.txt:1: unknown key 'f13'"},
                 Case{"at 1 tilt 0 1", "flow.txt:1: tilt needs X Y Z"},
                 Case{"at 1 call Logic Nope hit", "flow.txt:1: unknown component type 'Nope'"},
                 Case{"at 1 call Logic Recorder fly", "flow.txt:1: Recorder has no operation 'fly'"},
                 Case{"at 1 call Logic Recorder take", "flow.txt:1: Recorder.take needs an int"},
                 Case{"at 1 call Logic Recorder take 1.5", "flow.txt:1: '1.5' is not an int"},
                 Case{"at 1 call Logic Recorder hit 3", "flow.txt:1: Recorder.hit takes no argument"},
                 Case{"at 1 quit now", "flow.txt:1: quit takes nothing"}}) {
    std::string err;
    EXPECT_FALSE(player.load(c.text, "flow.txt", engine->types(), err)) << c.text;
    EXPECT_EQ(err, c.error);
  }
}

TEST_F(ScriptTest, TapDragCallAndQuitInFrameOrder) {
  // Logic has pointer recording off and shows only calls made to it. Knob records its own pointer
  // events, and Play is seen only through its binding to Logic.
  load(R"({"objects": [
    {"name": "Logic", "components": [{"type": "Recorder", "recordPointer": false}]},
    {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "UiImage"},
      {"type": "Button", "onClick": [{"target": "Logic", "component": "Recorder", "op": "say", "arg": "play"}]}]},
    {"name": "Knob", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]},
      {"type": "UiImage"}, {"type": "Recorder"}]}]})");
  // The lines are deliberately not in frame order: quit comes first in the text but has to run
  // last.
  script(R"(# a flow
at 6 quit
at 1 tap Play
at 3 drag Knob 50 0 2
at 2 call Logic Recorder take 4
at 2 key escape down
)");
  int frames = 0;
  // The bound of 100 ends the loop if the script's quit never arrives.
  while (!engine->quitRequested() && frames < 100) {
    step(*engine);
    if (frames == 2) {
      EXPECT_TRUE(input.keyDown(Key::Escape));
    }
    ++frames;
  }
  EXPECT_EQ(frames, 7);  // frames 0..6
  // The tap's release (and so its click) comes a frame after its press, after frame 2's call.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Logic.take 4", "Logic.say play", "Knob.down", "Knob.begin",
                                               "Knob.drag", "Knob.drag", "Knob.up", "Knob.click", "Knob.end"}));
  EXPECT_FALSE(player.failed());
}

TEST_F(ScriptTest, MissingElementIsLoggedAndFailsTheRun) {
  load(R"({"objects": [{"name": "Logic", "components": [{"type": "Recorder"}]}]})");
  // Two commands fail in frame 0, and both are logged. The tilt in frame 1 is still carried out,
  // so a failed command marks the run without stopping it.
  script("at 0 tap Nowhere\nat 0 call Ghost Recorder hit\nat 1 tilt 0.5 -1 0\n");
  step(*engine, 2);
  EXPECT_TRUE(player.failed());
  EXPECT_TRUE(engine->log().contains("script line 1: no UI element 'Nowhere'"));
  EXPECT_TRUE(engine->log().contains("script line 2: no object 'Ghost'"));
  EXPECT_EQ(input.acceleration(), Vec3(0.5f, -1, 0));
}

TEST_F(ScriptTest, TouchCommandsUseTheirFinger) {
  // The last number on each line is the finger, which becomes the touch id looked up below.
  script("at 0 touch 10 20 down 3\nat 1 touch 30 20 move 3\nat 2 touch 30 20 up 3\n");
  step(*engine);
  // An assertion rather than an expectation, because the next lines use the pointer.
  ASSERT_NE(input.touchById(3), nullptr);
  EXPECT_EQ(input.touchById(3)->phase, TouchPhase::Began);
  step(*engine);
  // The finger went from x 10 to x 30 at the same height, hence (20, 0).
  EXPECT_EQ(input.touchById(3)->deltaPosition, Vec2(20, 0));
  step(*engine);
  // An ended touch can still be looked up in the frame in which it ends.
  EXPECT_EQ(input.touchById(3)->phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace bp::test

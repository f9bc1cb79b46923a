// Builds the front-end scenes ("Splash", "MainMenu", "LevelSelection") from the compact menu
// description and the link settings. The screens are laid out here, on a 1280 x 720 canvas; the
// level grids get one numbered button and lock icon per level.
//
//   make_frontend MENUS.json LINKS.json OUTDIR

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/scene_json.h"

namespace {

// Colours of the menus: night-blue ground, asphalt, bay-line white, the green of "go".
const char* const kGround = "#101A26";
const char* const kPanel = "#1A2736";
const char* const kCard = "#24364A";
const char* const kGo = "#2E8B57";
const char* const kBlue = "#3A6EA5";
const char* const kGrey = "#4A5560";
const char* const kGold = "#F2C230";
const char* const kText = "#FFFFFF";
const char* const kDim = "#9FB3C8";

// The anchor is a fraction of the parent, and the offset and size are in canvas units. The layout
// sums below take the offset as the place of the element's centre: a 110 wide element at x 80 from
// the left edge (ax 0) covers 25 to 135.
struct Rect {
  double ax = 0.5, ay = 0.5;  // anchor (both corners at one point)
  double x = 0, y = 0;        // offset from the anchor
  double w = 0, h = 0;
};
// The anchor comes last here, though it is first in Rect, so elements placed from their parent's
// middle can leave it out. For example at(-240, -50, 420, 40, 1, 1) hangs from the top right
// corner and reaches from 450 to 30 units left of the right edge.
Rect at(double x, double y, double w, double h, double ax = 0.5, double ay = 0.5) { return {ax, ay, x, y, w, h}; }

// Both anchor corners are the same point, so sizeDelta is the element's full size and does not
// change with the parent.
Json rect(const Rect& r) {
  return {{"type", "RectTransform"}, {"anchorMin", {r.ax, r.ay}}, {"anchorMax", {r.ax, r.ay}},
          {"sizeDelta", {r.w, r.h}}, {"anchoredPosition", {r.x, r.y}}};
}
// With the anchors on the parent's opposite corners, sizeDelta is the difference from the parent's
// size; zero makes the element follow the parent exactly, whatever its size.
Json fill() {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}
// The raycastTarget key is written only to switch taps off. Decoration passes false so that it
// does not take a tap meant for a button; button faces and the dark veils of the panels leave it
// on.
Json image(const std::string& colour, bool takesTaps = true) {
  Json c = {{"type", "UiImage"}, {"color", colour}};
  if (!takesTaps) c["raycastTarget"] = false;
  return c;
}
// Text does not take taps, so a press on a caption counts for the button under it.
Json label(const std::string& text, int size, const std::string& colour = kText,
           const std::string& align = "MiddleCenter") {
  return {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour},
          {"alignment", align}, {"raycastTarget", false}};
}
// A binding without "arg". The switches use this form, because their operation takes the new state
// of the toggle instead of a fixed value.
Json calls(const std::string& target, const std::string& component, const std::string& op) {
  return {{"target", target}, {"component", component}, {"op", op}};
}
// The argument goes into the scene as it is, so it can be a command word, a level number or an
// object path.
Json calls(const std::string& target, const std::string& component, const std::string& op, const Json& arg) {
  Json b = calls(target, component, op);
  b["arg"] = arg;
  return b;
}

// "components" is written even when it is empty, as for the plain container in sounds(), while
// "children" is left out when there are none.
Json object(const std::string& name, JsonList components, JsonList children = {}) {
  Json o = {{"name", name}, {"components", std::move(components).json()}};
  if (!children.empty()) o["children"] = std::move(children).json();
  return o;
}

// The room a panel leaves for the ad box (game/ads/ad_space.h): from 16 units in from the left
// edge to `right` units left of the vertical line at `anchorX` (0.5 the middle, 1 the right edge),
// 16 units clear of the top and the bottom.
Json adSpace(double anchorX, double right) {
  // The anchors span 0 to anchorX, and the size and shift then trim 16 from the left and `right`
  // from the right. On a 1280 wide canvas the exit panel's call (0.5, 316) gives 640 - 332 = 308
  // units centred at 320 - 150 = 170, which is 16 to 324.
  return object("AdSpace", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {anchorX, 1}},
                             {"sizeDelta", {-(16 + right), -32}}, {"anchoredPosition", {(16 - right) / 2, 0}}},
                            {{"type", "AdSpace"}}});
}

// The object is still written in full, so paths to it and to its children can be used in
// components and bindings while the scene starts with it inactive.
Json hidden(Json o) {
  o["active"] = false;
  return o;
}
Json textObject(const std::string& name, const Rect& r, Json text) { return object(name, {rect(r), std::move(text)}); }

// A button with a caption; `clicks` are its bindings.
Json button(const std::string& name, const Rect& r, const std::string& colour, const std::string& caption,
            int size, JsonList clicks, JsonList extra = {}) {
  // The label has to stay the first child, and its rectangle the first component: levelGrid() and
  // the mode cards replace children[0].components[0] to move the caption. Extras follow it, so
  // they draw over the caption.
  Json children = Json::array({object("Label", {fill(), label(caption, size)})});
  for (auto& e : extra) children.push_back(e);
  return object(name, {rect(r), image(colour), {{"type", "Button"}, {"onClick", std::move(clicks).json()},
                                                  {"disabledColor", "#B0B0B0"}}},
                children);
}

// A round-cornerless icon button: a glyph over a small caption.
Json iconButton(const std::string& name, const Rect& r, const std::string& colour, const std::string& glyph,
                const std::string& caption, JsonList clicks) {
  // The glyph's box is 20 shorter than the button and raised by 10, which leaves the bottom strip
  // to the caption. In a 110 x 100 button the glyph is centred at 10 and the caption at -36, its
  // lower edge 2 units above the button's.
  Json children = Json::array({object("Icon", {rect(at(0, 10, r.w, r.h - 20)), label(glyph, 40)}),
                               object("Caption", {rect(at(0, -r.h / 2 + 14, r.w, 24)), label(caption, 16, kDim)})});
  return object(name, {rect(r), image(colour), {{"type", "Button"}, {"onClick", std::move(clicks).json()}}}, children);
}

// A padlock drawn from rectangles in the lower right corner, over a veil that dims the button:
// the lock icon of a level button.
Json lockIcon(double w, double h) {
  // (x, y) is the point the parts are placed from. In a 150 x 100 button it is (49, -26), so the
  // body covers 34 to 64 across and ends 12 units above the lower edge.
  const double x = w / 2 - 26, y = -h / 2 + 24;
  // The parts draw in list order: the dark hole turns the shackle's square into a ring, then the
  // body covers its lower end. No part takes taps, so they stay with the button. The name "Lock"
  // is part of the paths levelGrid() collects.
  return object("Lock", {fill(), image("#00000070", false)},
                {object("Shackle", {rect(at(x, y + 12, 20, 20)), image(kDim, false)}),
                 object("Hole", {rect(at(x, y + 12, 10, 12)), image("#1B2530", false)}),
                 object("Body", {rect(at(x, y - 2, 30, 20)), image(kGold, false)}),
                 object("Keyhole", {rect(at(x, y - 2, 4, 9)), image("#5A4410", false)})});
}

// The loading overlay every screen shows before it changes scene.
Json loadingOverlay() {
  // This is a root object with a canvas of its own; sorting order 10 puts it above the menu
  // canvas, which sets none. The menu components refer to it by the bare path "Loading". The fill
  // covers the left half of the bar, -180 to 0 of its 360 units.
  Json o = object("Loading", {{{"type", "Canvas"}, {"sortingOrder", 10}}},
                  {object("Back", {fill(), image("#0C1218")}),
                   textObject("Text", at(0, 20, 600, 80), label("Loading...", 40)),
                   object("Bar", {rect(at(0, -40, 360, 10)), image(kCard, false)},
                          {object("Fill", {rect(at(-90, 0, 180, 10)), image(kGold, false)})})});
  return hidden(o);
}

Json camera(const std::string& colour) {
  return object("Camera", {{{"type", "Camera"}, {"clearFlags", "SolidColor"}, {"backgroundColor", colour}},
                           {{"type", "AudioListener"}}});
}

// The menu music and the tap sound.
Json sounds() {
  // "Sounds" only groups the two sources, which the menu components name as Sounds/Music and
  // Sounds/Tap. The music starts with the scene and loops, while the tap waits to be played. A
  // spatialBlend of 0 keeps both at the same loudness wherever the listener is.
  return object("Sounds", Json::array(),
                {object("Music", {{{"type", "AudioSource"}, {"clip", "sounds/menu_music_loop.wav"}, {"loop", true},
                                   {"playOnAwake", true}, {"spatialBlend", 0}, {"volume", 1}}}),
                 object("Tap", {{{"type", "AudioSource"}, {"clip", "sounds/button_tap.wav"}, {"playOnAwake", false},
                                 {"spatialBlend", 0}}})});
}

Json adService() {
  return object("Ads", {{{"type", "adInitialize"}, {"AdManagerPrefb", "AdManager"}}});
}

// A stylised car park along the bottom of a menu: asphalt, white bay lines, yellow stop bars.
Json carPark() {
  // Everything here is anchored to the middle of the bottom edge, and the asphalt, 180 high and
  // centred at 90, starts right at that edge.
  Json children = Json::array({object("Asphalt", {rect(at(0, 90, 1280, 180, 0.5, 0)), image("#2B3138", false)})});
  for (int i = 0; i < 9; ++i) {
    // Lines stand 140 apart from -560 to 560. mainMenu() puts its small buttons at -490 + 140 * i,
    // the middle of each bay, so a change of spacing has to be made in both places.
    const double x = -560 + i * 140;
    children.push_back(object("Line" + std::to_string(i), {rect(at(x, 90, 8, 150, 0.5, 0)), image("#E8E8E8", false)}));
    // Nine lines enclose eight bays, so the last line gets no stop bar to its right.
    if (i < 8)
      children.push_back(object("Stop" + std::to_string(i), {rect(at(x + 70, 150, 100, 6, 0.5, 0)), image(kGold, false)}));
  }
  return object("CarPark", {fill()}, children);
}

// The city behind the car park: two rows of the skyline picture, stretched across the screen's
// width, scrolling sideways at two speeds (the farther, darker row slower) on game time.
Json skyline() {
  // The row spans the screen's width, and its pivot is on its lower edge, so `bottom` is where the
  // picture starts, however high it is.
  auto row = [](const std::string& name, double bottom, double h, const std::string& tint, double speed,
                double repeats, double start) {
    return object(name, {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}},
                          {"sizeDelta", {0, h}}, {"anchoredPosition", {0, bottom}}},
                         {{"type", "UiImage"}, {"sprite", "ui/skyline.png"}, {"color", tint}, {"raycastTarget", false},
                          {"textureScale", {repeats, 1}}},
                         {{"type", "Parallax"}, {"speed", speed}, {"start", start}}});
  };
  // The near row draws over the far one, which shows above it because it is 80 units taller. Both
  // start at 178, just under the asphalt's top edge at 180; the car park is drawn after them and
  // covers the seam.
  return object("Skyline", {fill()}, {row("Far", 178, 250, "#1A2940", 0.006, 1.6, 0.3),
                                      row("Near", 178, 170, "#2B4262", 0.014, 1.25, 0)});
}

// The blue face is 8 units smaller than the white square, which leaves a 4 unit border. The letter
// grows with the sign: size 120 gives font size 84.
Json sign(double x, double y, double size) {
  return object("Sign", {rect(at(x, y, size, size)), image("#FFFFFF", false)},
                {object("Face", {rect(at(0, 0, size - 8, size - 8)), image("#1F5FBF", false)}),
                 object("P", {fill(), label("P", static_cast<int>(size * 0.7))})});
}

// "Total Scores : N" at the top right; its label is filled when the screen starts.
Json coinLabel() { return textObject("Coins", at(-240, -50, 420, 40, 1, 1), label("Total Scores : 0", 26, kGold, "MiddleRight")); }

// The canvas object carries a MainMenu component so that its own BackKey has something to call:
// the binding's target "Splash" is this same object.
Json splash() {
  Json canvas = object("Splash", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}},
                                  {{"type", "SplashScript"}},
                                  // Back on the splash leaves the game, as it would on a phone.
                                  {{"type", "MainMenu"}},
                                  {{"type", "BackKey"}, {"onBack", Json::array({calls("Splash", "MainMenu", "Exit")})}}},
                       {object("Back", {fill(), image(kGround, false)}), carPark(), sign(0, 130, 120),
                        textObject("Title", at(0, 10, 900, 100), label("BAYPARK", 84)),
                        textObject("Tagline", at(0, -60, 900, 40), label("Park it. Any size.", 28, kDim)),
                        textObject("Hint", at(0, -150, 900, 30), label("Loading...", 22, kDim))});
  return {{"name", "Splash"}, {"objects", {adService(), camera(kGround), canvas}}};
}

// The settings panel. Switches stand two to a row, then one row per choice (a caption, the
// current choice in gold, and a button per value); the box grows with its rows. To add a switch,
// add one settingSwitch() to the list in mainMenu(); a component it calls can sit on the panel
// itself (extra components of settingsPanel()).
const char* const kSettingPanel = "Menu/SettingPanel";
// `name` becomes the object's name under Box/Content, and the Settings component in
// settingsPanel() finds the switch by that path, so a rename has to be made in both.
struct SettingSwitch {
  std::string name, caption;
  JsonList onChange;  // bindings called with the new state
};
SettingSwitch settingSwitch(const std::string& name, const std::string& caption, JsonList onChange) {
  return {name, caption, std::move(onChange)};
}
// As with a switch, `name` is part of a path in settingsPanel(), here the one ending in /State.
// Each value's caption is also the name of its button object.
struct SettingChoice {
  std::string name, caption, op;                   // op of Settings called with the value
  std::vector<std::pair<std::string, int>> values;  // caption, value
};

// The box stands at the right; the room left of it holds the ad box the menu shows beside it.
constexpr double kRowH = 64, kBoxW = 690, kPad = 30, kBoxRight = 20;

Json switchCell(const SettingSwitch& s, double x, double y, double w) {
  // This has to match the nesting built below, since the toggle finds its tick mark through it.
  const std::string path = std::string(kSettingPanel) + "/Box/Content/" + s.name;
  // The cell is 12 units lower than its row, which makes the gap between rows. At the usual width
  // of 310 the label covers -135 to 95 and the check box 101 to 141, so a long caption has 230
  // units before it meets the box.
  return object(s.name, {rect(at(x, y, w, kRowH - 12)), image(kCard),
                         {{"type", "Toggle"}, {"isOn", false}, {"graphic", path + "/Check/Mark"},
                          {"onValueChanged", s.onChange.json()}}},
                {textObject("Label", at(-20, 0, w - 80, 40), label(s.caption, 20, kText, "MiddleLeft")),
                 object("Check", {rect(at(w / 2 - 34, 0, 40, 40)), image("#0C1218", false)},
                        {object("Mark", {rect(at(0, 0, 26, 26)), image(kGold, false)})})});
}

Json choiceRow(const SettingChoice& c, double y, double w) {
  const double bw = 96, gap = 8;
  // The state text starts empty; its path is handed to the Settings component as the place for the
  // current choice.
  Json children = Json::array({textObject("Label", at(-w / 2 + 100, 0, 170, 40), label(c.caption, 20, kText, "MiddleLeft")),
                               textObject("State", at(-w / 2 + 250, 0, 120, 40), label("", 20, kGold, "MiddleLeft"))});
  const double n = static_cast<double>(c.values.size());
  for (size_t i = 0; i < c.values.size(); ++i) {
    // Buttons are packed against the right edge, 6 units in. With w = 630 and three values the
    // centres are 53, 157 and 261, and the last button ends at 309 of 315. The first starts at 5,
    // just right of the state text, which ends at -5, so a fourth value would run over that text.
    const double x = w / 2 - 6 - (n - static_cast<double>(i)) * (bw + gap) + gap + bw / 2;
    const auto& [caption, value] = c.values[i];
    children.push_back(button(caption, at(x, 0, bw, kRowH - 16), kBlue, caption, 18,
                              Json::array({calls(kSettingPanel, "Settings", c.op, value)})));
  }
  return object(c.name, {rect(at(0, y, w, kRowH - 12)), image(kCard)}, children);
}

// The heights follow from the lists. Seven switches and three choices make 4 + 3 rows, a content
// height of 448 and a box of 628 on the 720 high canvas. An eighth switch fills the free half row;
// one more row after that gives 692, and a second would no longer fit.
Json settingsPanel(const std::vector<SettingSwitch>& switches, const std::vector<SettingChoice>& choices,
                   const JsonList& close, const JsonList& extraComponents = {}) {
  const double w = kBoxW - 2 * kPad;
  // Rounds up, so an odd last switch gets a row to itself, in the left column.
  const size_t switchRows = (switches.size() + 1) / 2;
  const double contentH = static_cast<double>(switchRows + choices.size()) * kRowH;
  // 80 units are kept for the title above the rows and 100 for the DONE button below them.
  const double boxH = 80 + contentH + 100;
  Json content = Json::array();
  // The centre of the top row, counted from the middle of the content: 224 - 32 = 192 for a
  // content height of 448. The choices go on below the switch rows, at -64, -128 and -192.
  double y = contentH / 2 - kRowH / 2;
  const double cellW = (w - 10) / 2;
  for (size_t i = 0; i < switches.size(); ++i) {
    const double x = i % 2 == 0 ? -(cellW + 10) / 2 : (cellW + 10) / 2;
    content.push_back(switchCell(switches[i], x, y - static_cast<double>(i / 2) * kRowH, cellW));
  }
  y -= static_cast<double>(switchRows) * kRowH;
  for (const auto& c : choices) {
    content.push_back(choiceRow(c, y, w));
    y -= kRowH;
  }
  // The paths repeat the names listed in mainMenu(). A switch that only calls its operation can be
  // added there alone, but one that Settings has to find needs its path here too.
  Json comps = {fill(), image("#000000B0"),
                {{"type", "Settings"}, {"AmbientSound", std::string(kSettingPanel) + "/Box/Content/Ambient"},
                 {"SunShaft", std::string(kSettingPanel) + "/Box/Content/SunShaft"},
                 {"ColorEffects", std::string(kSettingPanel) + "/Box/Content/ColorEffects"},
                 {"ParkingSensors", std::string(kSettingPanel) + "/Box/Content/ParkingSensors"},
                 {"ReversingCamera", std::string(kSettingPanel) + "/Box/Content/ReversingCamera"},
                 {"PathArc", std::string(kSettingPanel) + "/Box/Content/PathArc"},
                 {"Ghost", std::string(kSettingPanel) + "/Box/Content/Ghost"},
                 {"resolutionState", std::string(kSettingPanel) + "/Box/Content/Resolution/State"},
                 {"qualityState", std::string(kSettingPanel) + "/Box/Content/Quality/State"},
                 {"controllState", std::string(kSettingPanel) + "/Box/Content/Controls/State"},
                 {"controllSelection", kSettingPanel}}};
  for (auto& c : extraComponents) comps.push_back(c);
  // The content sits 10 units above the middle of the box, because the strip kept below it is 20
  // units higher than the one above. The AdSpace is a sibling of the box, so it is measured from
  // the screen and not from the box.
  return hidden(object("SettingPanel", comps,
                       {object("Box", {rect(at(-kBoxRight - kBoxW / 2, 0, kBoxW, boxH, 1)), image(kPanel)},
                               {textObject("Title", at(0, boxH / 2 - 45, 600, 60), label("SETTINGS", 40)),
                                object("Content", {rect(at(0, (100 - 80) / 2.0, w, contentH))}, content),
                                button("Close", at(0, -boxH / 2 + 50, 220, 64), kBlue, "DONE", 28, close)}),
                        adSpace(1, kBoxRight + kBoxW + 16)}));
}

Json mainMenu(const Json& links) {
  const std::string menu = "Menu";
  // Most menu buttons share one handler and differ only in the command word, which has to match
  // what MainMenuScript expects.
  auto cmd = [&](const std::string& c) { return Json::array({calls(menu, "MainMenuScript", "AllButtonHandlerFunction", c)}); };
  // No argument is given, so the operation receives the switch's new state.
  auto flip = [](const std::string& op) { return Json::array({calls(kSettingPanel, "Settings", op)}); };
  const std::vector<SettingSwitch> switches = {
      settingSwitch("Ambient", "AMBIENT SOUND", flip("Set_AmbientSound")),
      settingSwitch("SunShaft", "SUN SHAFTS", flip("Set_SunShaft")),
      settingSwitch("ColorEffects", "COLOUR GRADING", flip("Set_ColorEffects")),
      // the driving aids
      settingSwitch("ParkingSensors", "PARKING SENSORS", flip("Set_ParkingSensors")),
      settingSwitch("ReversingCamera", "REVERSE CAMERA", flip("Set_ReversingCamera")),
      settingSwitch("PathArc", "WHEEL PATH", flip("Set_PathArc")),
      // the best park's ghost in the levels
      settingSwitch("Ghost", "GHOST CAR", flip("Set_Ghost"))};
  const std::vector<SettingChoice> choices = {
      {"Quality", "QUALITY", "SetQualityLevel", {{"Fastest", 0}, {"Good", 3}, {"Fantastic", 5}}},
      {"Resolution", "RESOLUTION", "SetResolution", {{"506", 506}, {"720P", 720}, {"1080P", 1080}}},
      {"Controls", "STEERING", "SetControll", {{"Arrows", 0}, {"Wheel", 1}, {"Tilt", 2}}}};
  // ControllSelection goes on the panel itself because the Settings component's controllSelection
  // field points at the panel.
  Json settings = settingsPanel(switches, choices, cmd("Hidesetting"), {{{"type", "ControllSelection"}}});
  // The box is 600 wide and centred, so the ad room ends 300 + 16 units left of the middle, a gap
  // of 16 from the box.
  Json exit = hidden(object(
      "ExitPanel", {fill(), image("#000000B0")},
      {object("Box", {rect(at(0, 0, 600, 300)), image(kPanel)},
              {textObject("Question", at(0, 70, 560, 60), label("Leave Baypark?", 38)),
               button("Yes", at(-130, -70, 200, 70), kGrey, "YES", 30, cmd("Exityes")),
               button("No", at(130, -70, 200, 70), kGo, "NO", 30, cmd("Exitno"))}),
       adSpace(0.5, 300 + 16)}));
  // The small buttons stand in the bays of the car park along the bottom.
  // Sound: yesB (turn it on) shows while it is off, noB (turn it off) while it is on; each sets
  // both the menu music and the whole game's volume.
  auto bay = [](int i) { return at(-490 + i * 140, 80, 110, 100, 0.5, 0); };
  // The two sound buttons share bay 3, and their captions tell the present state, not what a press
  // does. MainUtility gets them as yesB and noB, so their object names are part of those paths.
  Json soundOn = iconButton("SoundOn", bay(3), kGrey, "\u266A", "SOUND OFF",
                       {calls(menu, "MainUtility", "musisON"), calls(menu, "MainMenuScript", "AllButtonHandlerFunction", "Yes")});
  Json soundOff = iconButton("SoundOff", bay(3), kBlue, "\u266A", "SOUND ON",
                        {calls(menu, "MainUtility", "musisOff"), calls(menu, "MainMenuScript", "AllButtonHandlerFunction", "No")});
  // The buttons use bays 0 to 7, which is all of them; another one needs a new place or a wider
  // car park.
  Json bar = Json::array({iconButton("Setting", bay(0), kBlue, "\u2699", "SETTINGS", cmd("Setting")),
                          iconButton("Rateus", bay(1), kBlue, "\u2605", "RATE", cmd("Rateus")),
                          iconButton("Moreapp", bay(2), kBlue, "+", "MORE", cmd("Moreapp")),
                          soundOn, soundOff,
                          iconButton("Privacy", bay(4), kBlue, "i", "PRIVACY", cmd("Privacy")),
                          iconButton("OtherGame", bay(5), kBlue, "\u25B6", "TRUCK DOCK",
                                     Json::array({calls(menu, "GameAdsLinks", "Kestrova_GameLink")})),
                          // The control layout editor: where the driving controls sit, how big, how faint.
                          iconButton("Controls", bay(6), kBlue, "\u2725", "CONTROLS",
                                     Json::array({calls(menu, "MainUtility", "LoadLevel", "LayoutEditor")})),
                          iconButton("Exit", bay(7), kGrey, "\u2715", "EXIT", cmd("Exit"))});
  // List order is drawing order: ground, skyline, car park, then the signs and buttons.
  Json children = Json::array({object("Back", {fill(), image(kGround, false)}), skyline(), carPark(), sign(-230, 200, 90),
                               textObject("Title", at(140, 200, 600, 100), label("BAYPARK", 80, kText, "MiddleLeft")),
                               coinLabel(),
                               button("Play", at(0, 30, 360, 110), kGo, "PLAY", 52, cmd("Play"))});
  for (auto& b : bar) children.push_back(b);
  // The two panels come last, so when one is shown its veil lies over the menu and takes the taps
  // meant for the buttons behind it.
  children.push_back(settings);
  children.push_back(exit);
  // Paths start at a root object of the scene: "Loading" and "Sounds" stand beside "Menu", not
  // under it. A link missing from the links file makes at() throw, which main() reports.
  Json comps = {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}},
                {{"type", "MainUtility"}, {"Loading", "Loading"}, {"yesB", "Menu/SoundOn"}, {"noB", "Menu/SoundOff"}},
                {{"type", "MainMenuScript"}, {"LoadingPanel", "Loading"}, {"SettingPanel", "Menu/SettingPanel"},
                 {"ExitPanel", "Menu/ExitPanel"}, {"RateUs", links.at("rateus")}, {"MoreApp", links.at("moregame")},
                 {"privacy", links.at("privacy")}, {"Mm", "Sounds/Music"}, {"Tap", "Sounds/Tap"}},
                {{"type", "MainMenu"}, {"Loading", "Loading"}},
                {{"type", "ReadTotalCoins"}, {"coinsTXT", "Menu/Coins"}},
                {{"type", "GameAdsLinks"}}};
  return {{"name", "MainMenu"},
          {"objects", {adService(), camera(kGround), sounds(), object(menu, comps, children), loadingOverlay()}}};
}

// A grid of numbered level buttons, `columns` wide, centred below the header; each button calls
// `op` of `component` with its 0-based level and carries its lock icon.
struct Grid {
  // Three lists in step: entry i of each belongs to level i. Starting as arrays, they are written
  // as empty lists and not as null when there are no levels.
  Json buttons = Json::array();
  Json locks = Json::array();
  Json objects = Json::array();
};
// `panel` has to be the name the grid's panel is given later, because the paths are built here,
// before that panel exists. `withTimes` is the depot's variant: it adds a best time, lifts the
// number and calls LoadLevel instead of LevelButtonFunction.
Grid levelGrid(const std::string& panel, const std::string& component, int count, int columns, double w, double h,
               double gap, const std::string& colour, bool withTimes = false) {
  Grid g;
  // Rounds up to whole rows: 13 levels in 5 columns take 3.
  const int rows = (count + columns - 1) / columns;
  // The centre of the top row. The block is centred 30 units below the middle to leave room for
  // the header: three rows of height 100 with a gap of 24 stand at 94, -30 and -154.
  const double top = (rows - 1) * (h + gap) / 2 - 30;
  for (int i = 0; i < count; ++i) {
    const int c = i % columns, r = i / columns;
    // Columns are centred on 0: five of width 150 with a gap of 24 run from -348 to 348. A last
    // row that is not full keeps these columns and so starts at the left.
    const double x = (c - (columns - 1) / 2.0) * (w + gap), y = top - r * (h + gap);
    // Names and captions count from 1 while the binding's argument counts from 0, so L1 opens
    // level 0.
    const std::string name = "L" + std::to_string(i + 1);
    Json extra = Json::array();
    if (withTimes) extra.push_back(textObject("Best", at(0, -h / 2 + 16, w, 24), label("00:00", 18, kDim)));
    // Added last, so its veil also dims the number and the best time.
    extra.push_back(lockIcon(w, h));
    Json b = button(name, at(x, y, w, h), colour, std::to_string(i + 1), withTimes ? 34 : 38,
                    Json::array({calls("Menu", component, withTimes ? "LoadLevel" : "LevelButtonFunction", i)}), extra);
    // Swaps the label's full-size rectangle for one 16 units shorter and 8 higher, which moves the
    // number up from the time along the lower edge.
    if (withTimes) b["children"][0]["components"][0] = rect(at(0, 8, w, h - 16));
    g.objects.push_back(b);
    // "Buttons" is the container gridPanel() puts the objects in; the two names have to agree.
    const std::string path = "Menu/" + panel + "/Buttons/" + name;
    g.buttons.push_back(path);
    g.locks.push_back(path + "/Lock");
  }
  return g;
}

// One panel of the level screen: a header with its title, a back button and a back-key handler
// bound to the same operations, and its grid.
Json screenPanel(const std::string& name, const std::string& title, const JsonList& back, const JsonList& content, bool shown) {
  // The on-screen button and the BackKey get the same bindings, so both ways back do the same.
  Json children = Json::array({textObject("Title", at(0, -50, 800, 60, 0.5, 1), label(title, 40)),
                               button("Back", at(80, -50, 110, 64, 0, 1), kGrey, "\u2190", 38, back)});
  for (auto& c : content) children.push_back(c);
  Json o = object(name, {fill(), {{"type", "BackKey"}, {"onBack", back.json()}}}, children);
  return shown ? o : hidden(o);
}

Json levelSelection(const Json& d) {
  const int parking = d.at("parkingLevels"), city = d.at("cityLevels"), list = d.at("listLevels");
  // Hides one panel and shows the other, both direct children of "Menu". The cards go from "Modes"
  // to a grid with it, and each grid's back button uses it the other way round.
  auto swap = [](const std::string& from, const std::string& to) {
    return Json::array({calls("Menu", "MainUtility", "SetFalse", "Menu/" + from), calls("Menu", "MainUtility", "SetTrue", "Menu/" + to)});
  };
  auto card = [&](const std::string& name, double x, const std::string& colour, const std::string& title,
                  const std::string& sub, const std::string& panel) {
    Json b = button(name, at(x, -10, 270, 300), colour, title, 34, swap("Modes", panel),
                    {textObject("Sub", at(0, -90, 250, 60), label(sub, 20, kDim))});
    // Moves the title from the card's middle to its upper half, clear of the subtitle at -90.
    b["children"][0]["components"][0] = rect(at(0, 40, 270, 80));
    return b;
  };
  // The only panel shown at the start. Its back button calls LevelSelection's own function, while
  // the grids return to this panel.
  Json modes = screenPanel("Modes", "CHOOSE A MODE", Json::array({calls("Menu", "LevelSelection", "BackButtonFunction")}),
                           {card("Parking", -435, kGo, "PARKING", std::to_string(parking) + " levels", "ParkingGrid"),
                            card("City", -145, kBlue, "CITY", std::to_string(city) + " street levels", "CityGrid"),
                            card("Depot", 145, "#8A5A2B", "BUS DEPOT", std::to_string(list) + " levels, day or night", "DepotList"),
                            card("Quick", 435, kGrey, "FREE PARK", "the parking levels,\nstraight in", "QuickGrid")},
                           true);
  // The parking levels get two grids of the same shape, one handled by LevelSelection and the
  // other by ModeSelection, for the free park.
  Grid pg = levelGrid("ParkingGrid", "LevelSelection", parking, 5, 150, 100, 24, kGo);
  Grid cg = levelGrid("CityGrid", "LevelCity", city, 6, 140, 84, 18, kBlue);
  Grid qg = levelGrid("QuickGrid", "ModeSelection", parking, 5, 150, 100, 24, kGrey);
  Grid lg = levelGrid("DepotList", "LevelSelect", list, 5, 170, 130, 28, "#8A5A2B", true);
  Json bestLabels = Json::array();
  // The same paths levelGrid() gives the buttons, with /Best added, in level order. The labels
  // exist only because this grid is built with times.
  for (int i = 0; i < list; ++i) bestLabels.push_back("Menu/DepotList/Buttons/L" + std::to_string(i + 1) + "/Best");
  // It is handed to the DepotList panel as extra content, which makes its path
  // Menu/DepotList/Night; the toggle's graphic and LevelSelect's nightMode rely on that. From the
  // top right corner it covers 92 to 148 units down, below the score label.
  Json night = object("Night", {rect(at(-130, -120, 200, 56, 1, 1)), image(kCard),
                                {{"type", "Toggle"}, {"isOn", false}, {"graphic", "Menu/DepotList/Night/Check/Mark"},
                                 {"onValueChanged", Json::array({calls("Menu", "LevelSelect", "SetNightMode")})}}},
                      {object("Check", {rect(at(-70, 0, 36, 36)), image("#0C1218", false)},
                              {object("Mark", {rect(at(0, 0, 24, 24)), image(kGold, false)})}),
                       textObject("Label", at(20, 0, 140, 40), label("\u263E NIGHT", 24))});
  auto gridPanel = [&](const std::string& name, const std::string& title, Grid& g, JsonList more = {}) {
    // The container fills the panel, so positions counted from the panel's middle hold inside it
    // as well.
    Json content = Json::array({object("Buttons", {fill()}, g.objects)});
    for (auto& m : more) content.push_back(m);
    return screenPanel(name, title, swap(name, "Modes"), content, false);
  };
  Json children = Json::array({object("Back", {fill(), image(kGround, false)}), coinLabel(), modes,
                               gridPanel("ParkingGrid", "PARKING", pg), gridPanel("CityGrid", "CITY", cg),
                               gridPanel("DepotList", "BUS DEPOT", lg, {night}), gridPanel("QuickGrid", "FREE PARK", qg)});
  // The three plain grids take the same fields; LevelSelect, below, uses other names for them and
  // also needs the best times and the day and night scenes.
  auto grid = [&](const std::string& type, const Grid& g) {
    return Json{{"type", type}, {"TotalLevels", g.buttons}, {"LockImages", g.locks}, {"LoadingPanel", "Loading"},
                {"Mm", "Sounds/Music"}, {"Tap", "Sounds/Tap"}};
  };
  Json comps = {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}},
                {{"type", "MainUtility"}, {"Loading", "Loading"}},
                grid("LevelSelection", pg), grid("LevelCity", cg), grid("ModeSelection", qg),
                {{"type", "LevelSelect"}, {"Locks", lg.locks}, {"nightMode", "Menu/DepotList/Night"},
                 {"bestTime", bestLabels}, {"Loading", "Loading"}, {"LevelNameDay", d.at("dayScene")},
                 {"LevelNameNight", d.at("nightScene")}, {"vehicleType", d.at("listVehicle")}},
                {{"type", "ReadTotalCoins"}, {"coinsTXT", "Menu/Coins"}}};
  return {{"name", "LevelSelection"},
          {"objects", {adService(), camera(kGround), sounds(), object("Menu", comps, children), loadingOverlay()}}};
}

// The scene's name is also its file name, so the main menu goes to OUTDIR/MainMenu.json. The last
// argument is the note telling readers not to edit the result.
void write(const std::string& dir, const Json& scene) {
  writeJson(dir + "/" + scene.at("name").get<std::string>() + ".json", scene,
            "Generated by tools/make_frontend from assets/levels/menus.json: edit that or the tool.");
}

}  // namespace

// Returns 2 for a wrong number of arguments and 1 when anything throws, so a build step can tell
// that it failed.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_frontend MENUS.json LINKS.json OUTDIR\n";
    return 2;
  }
  try {
    // Both inputs are read before the first scene is written, so a file that cannot be read or
    // parsed leaves the output folder as it was. A missing key shows up later, when the scene that
    // needs it is built, and the scenes before it have been written by then.
    const Json menus = readJson(argv[1]);
    const Json links = readJson(argv[2]);
    write(argv[3], splash());
    write(argv[3], mainMenu(links));
    write(argv[3], levelSelection(menus));
  } catch (const std::exception& e) {
    std::cerr << "make_frontend: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

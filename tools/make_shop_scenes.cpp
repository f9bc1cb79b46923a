// Writes the vehicle shop ("CarSelection") and the three garages ("CarGarage", "BusGarage",
// "TruckGarage") into SCENE_DIR from the tables below. The screens are laid out on a 1280 x 720
// canvas.
//
//   make_shop_scenes SCENE_DIR

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/scene_json.h"
#include "tools/vehicle_paints.h"

namespace {

// The shop's row: ownership key (= template), name on screen, price in cash, stat targets
// (speed, brake, steering, 0..1), body length and height (m) for the camera.
struct Entry {
  // The key also names the entry's objects under Showroom and UI/Names, so it must be unique in
  // the row: two entries with one key would share the same paths.
  const char* key;
  const char* label;
  int price;
  double speed, brake, steering;
  // These sizes do not scale the vehicle. shopEntry derives the camera distance, the aim point and
  // the turntable radius from them.
  double length, height;
};
// The order of the row is the index that CarSelection's parallel lists share. The first entry also
// decides how the shop's screen starts: its name shows, and the Left, Buy, Price and lock objects
// start hidden while Select shows. A priced vehicle in first place would need those starting
// states changed too.
const Entry kRow[] = {
    {"Car0", "HATCHBACK", 0, 0.72, 0.80, 0.86, 3.9, 1.5},
    {"Car1", "SEDAN", 250, 0.86, 0.76, 0.80, 4.7, 1.5},
    {"Car2", "SUV", 600, 0.80, 0.70, 0.70, 4.8, 1.8},
    {"Bus0", "CITY BUS", 0, 0.40, 0.48, 0.42, 12.0, 3.1},
    {"Bus1", "COACH", 900, 0.52, 0.44, 0.36, 12.5, 3.6},
    {"Truck0", "BOX TRUCK", 0, 0.46, 0.52, 0.46, 8.0, 3.5},
    {"Truck1", "TRUCK AND TRAILER", 1500, 0.46, 0.36, 0.30, 16.0, 3.3},
};

// The position in this table is the argument of SelectRing and the number in the names Rim0 to
// Rim3 and Lock0 to Lock3. rimPanel reads four entries from here and four from kRimNames, so both
// tables must hold at least that many, in the same order.
const int kRimPrices[] = {0, 300, 600, 1200};  // coins; set 0 of cars 0 and 1 is always owned
const char* const kRimNames[] = {"CLASSIC", "SPORT", "GOLD", "STEALTH"};

// Garage stage per family: the vehicles, the height the camera aims at, the viewpoint radius.
struct Stage {
  // Template names in the order in which CarSelect receives them.
  std::vector<std::string> cars;
  // Both are in metres. The aim is the height of the Aim object above the floor; the radius scales
  // the four viewpoints and also the round plate painted on the floor.
  double aim, radius;
};
// A family other than Car or Bus falls through to the truck stage without an error, so a new
// family needs its own branch here.
Stage stage(const std::string& family) {
  if (family == "Car") return {{"Car0", "Car1", "Car2"}, 0.8, 6.5};
  if (family == "Bus") return {{"Bus0", "Bus1"}, 1.6, 15.0};
  return {{"Truck0", "Truck1"}, 1.7, 17.0};
}

const std::string kComment = "Written by tools/make_shop_scenes.cpp.";

// The palette shared by the shop and the garages. kInk is also the default text colour in TextBox.
const char* const kInk = "#F2F5F8";
const char* const kDim = "#9FB3C8";
const char* const kPanel = "#1B2530E6";
const char* const kBlue = "#3A6EA5";
const char* const kGreen = "#2E8B57";
const char* const kOrange = "#E08A1E";
const char* const kRed = "#B8322A";

// Both anchors are the same point, so sizeDelta is the element's real size and the position is
// measured from that point of the parent to the element's pivot. With the default pivot, the
// position places the centre.
Json rect(const Json& anchor, const Json& size, const Json& pos = {0, 0},
          const Json& pivot = {0.5, 0.5}) {
  // The JSON library reads a braced list made up of pairs that start with a string as an object,
  // and a list of numbers as an array. Lists of components are therefore wrapped in Json::array
  // here and below, which leaves no doubt about their type.
  return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor},
          {"pivot", pivot},          {"sizeDelta", size},   {"anchoredPosition", pos}};
}
// The anchors lie on opposite corners of the parent and sizeDelta adds nothing to that span, so
// the element takes the parent's size whatever it is.
Json stretchedRect() {
  return {{"type", "RectTransform"},
          {"anchorMin", {0, 0}},
          {"anchorMax", {1, 1}},
          {"sizeDelta", {0, 0}}};
}

// Callers fill this with designated initializers, which C++ accepts only in the order of
// declaration: reordering the fields breaks those calls.
struct TextBox {
  Json anchor = {0.5, 0.5};
  Json box = {300, 50};
  Json pos = {0, 0};
  std::string color = kInk;
  std::string align = "MiddleCenter";
  // When set, the text fills its parent, and anchor, box and pos are ignored.
  bool stretch = false;
};

// The pivot follows the alignment, so pos means the left edge for left-aligned text, the right
// edge for right-aligned text and the centre otherwise. A MiddleLeft title 300 wide at x 20 starts
// 20 inside its panel; with a centred pivot it would start at 20 - 150 = -130, outside it.
Json text(const std::string& name, const std::string& s, int size, const TextBox& t = {}) {
  // Left- and right-aligned labels hang from their own edge.
  auto endsWith = [&](const std::string& tail) {
    // The length is compared first because the subtraction below is unsigned: for a name shorter
    // than the tail it would wrap round, and compare would throw.
    return t.align.size() >= tail.size() &&
           t.align.compare(t.align.size() - tail.size(), tail.size(), tail) == 0;
  };
  Json pivot = endsWith("Left") ? Json{0, 0.5} : endsWith("Right") ? Json{1, 0.5} : Json{0.5, 0.5};
  // The label is no raycast target, so a press on it reaches the graphic beneath, such as the
  // button it belongs to.
  return {
      {"name", name},
      {"components", Json::array({t.stretch ? stretchedRect() : rect(t.anchor, t.box, t.pos, pivot),
                                  {{"type", "Text"},
                                   {"text", s},
                                   {"fontSize", size},
                                   {"color", t.color},
                                   {"alignment", t.align},
                                   {"raycastTarget", false}}})}};
}
Json stretchedText(const std::string& name, const std::string& s, int size) {
  return text(name, s, size, {.stretch = true});
}

// The rect comes first among the components, then the image, then the extras. rimPanel relies on
// this when it changes the pivot through components[0], so the rect must stay in front.
Json box(const std::string& name, const Json& anchor, const Json& size, const Json& pos,
         const std::string& color, JsonList children = {}, bool active = true,
         JsonList extra = {}) {
  Json comps = Json::array({rect(anchor, size, pos), {{"type", "UiImage"}, {"color", color}}});
  for (const Json& c : extra) comps.push_back(c);
  Json o = {{"name", name}, {"components", comps}};
  // Children and the active flag are written only when they differ from the default, which keeps a
  // plain box short in the file.
  if (!children.empty()) o["children"] = std::move(children).json();
  if (!active) o["active"] = false;
  return o;
}

// A button is a box with a centred label as its child and a Button component after the image. The
// clicks keep the order in which the caller lists them.
Json button(const std::string& name, const Json& anchor, const Json& size, const Json& pos,
            const std::string& color, const std::string& label, JsonList clicks, bool active = true,
            int font = 30) {
  return box(name, anchor, size, pos, color, {stretchedText("Label", label, font)}, active,
             {{{"type", "Button"}, {"onClick", std::move(clicks).json()}}});
}

// One binding: the object's path, the component on it and the operation to run, all given as plain
// strings. Nothing here checks that the target exists, so renaming an object means changing its
// calls as well.
Json call(const std::string& target, const std::string& component, const std::string& op,
          std::optional<Json> arg = std::nullopt) {
  Json b = {{"target", target}, {"component", component}, {"op", op}};
  // This tests whether an argument was given, not its value: SetColor for paint 0 still writes
  // "arg": 0, while a call such as BackFunctioned gets no "arg" key.
  if (arg) b["arg"] = *arg;
  return b;
}

// The extra components follow the Canvas on the same object. That is how the shop puts
// CarSelection on "UI", the object its buttons call.
Json canvas(const std::string& name, Json children, int order = 0, JsonList comps = {},
            bool active = true) {
  Json all = Json::array({{{"type", "Canvas"},
                           {"referenceResolution", {1280, 720}},
                           {"matchWidthOrHeight", 0.5},
                           {"sortingOrder", order}}});
  for (const Json& c : comps) all.push_back(c);
  Json o = {{"name", name}, {"components", all}, {"children", std::move(children)}};
  if (!active) o["active"] = false;
  return o;
}

// Starts hidden, and is a canvas of its own with order 10, so it covers the UI canvas (order 0)
// with its dialogs once it is shown. The back is far larger than the 1280 x 720 reference, so
// screens of other shapes are covered to their edges too.
Json loading() {
  return canvas("Loading",
                Json::array({box("Back", {0.5, 0.5}, {4000, 4000}, {0, 0}, "#0C1218"),
                             text("Text", "Loading...", 40, {.box = {600, 80}})}),
                10, {}, false);
}

// A dialog that starts hidden. The positions of its buttons count from the middle of the screen,
// which is also the middle of the card: the card reaches 310 to each side and 150 up and down, so
// two buttons 220 wide at x -130 and 130 fit with a gap of 40 between them.
Json panel(const std::string& name, const std::string& title, const std::string& lines,
           JsonList buttons) {
  Json kids =
      Json::array({box("Shade", {0.5, 0.5}, {4000, 4000}, {0, 0}, "#000000A0"),
                   box("Card", {0.5, 0.5}, {620, 300}, {0, 0}, "#1B2530F4"),
                   text("Title", title, 40, {.box = {600, 60}, .pos = {0, 90}}),
                   text("Text", lines, 24, {.box = {560, 80}, .pos = {0, 20}, .color = kDim})});
  // The buttons are added after the shade and the card, because later children are drawn over
  // earlier ones.
  for (const Json& b : buttons) kids.push_back(b);
  return {{"name", name},
          {"active", false},
          {"components", Json::array({rect({0.5, 0.5}, {1280, 720})})},
          {"children", kids}};
}

// The stage's sky, its sun and a cool fill light.
JsonList stageLook() {
  // Shared by the shop and the garages, so a change here alters all four scenes. Only the sun asks
  // for shadows; the weaker fill comes from another side.
  return {
      {{"name", "Look"},
       {"components", Json::array({{{"type", "RenderSettings"},
                                    {"skybox", "materials/sky_overcast.json"},
                                    {"ambientLight", {0.5, 0.52, 0.58}}}})}},
      {{"name", "Sun"},
       {"rotation", {50, 140, 0}},
       {"components", Json::array({{{"type", "Light"},
                                    {"lightType", "Directional"},
                                    {"intensity", 1.1},
                                    {"color", {1, 0.97, 0.9}},
                                    {"shadows", true}}})}},
      {{"name", "Fill"},
       {"rotation", {30, -40, 0}},
       {"components", Json::array({{{"type", "Light"},
                                    {"lightType", "Directional"},
                                    {"intensity", 0.35},
                                    {"color", {0.75, 0.82, 1.0}}}})}},
  };
}

// Other components refer to these by the paths "Sounds/Music" and "Sounds/Tap". The music starts
// with the scene and loops; the tap waits until it is played.
Json sounds() {
  return {{"name", "Sounds"},
          {"children",
           Json::array({{{"name", "Music"},
                         {"components", Json::array({{{"type", "AudioSource"},
                                                      {"clip", "sounds/menu_music_loop.wav"},
                                                      {"loop", true},
                                                      {"playOnAwake", true},
                                                      {"volume", 0.35}}})}},
                        {{"name", "Tap"},
                         {"components", Json::array({{{"type", "AudioSource"},
                                                      {"clip", "sounds/button_tap.wav"},
                                                      {"playOnAwake", false}}})}}})}};
}

// A vehicle on show stands still: its bodies are kinematic and its engine is silent.
Json vehicleCopy(const std::string& templ) {
  // The coupled truck has two bodies, Tractor and Trailer, and both must be made kinematic. The
  // other vehicles have a single body on the template's root, which the override key "." stands
  // for.
  bool coupled = templ == "Truck1";
  Json kinematic = {{"Rigidbody", {{"isKinematic", true}}}};
  Json ov = Json::object();
  for (const char* b :
       coupled ? std::vector<const char*>{"Tractor", "Trailer"} : std::vector<const char*>{"."})
    ov[b] = kinematic;
  // This adds to the entry made in the loop, so it has to come after it: the loop assigns the
  // whole entry and would wipe out the CarAudio part. The null takes away the engine's sound
  // source.
  ov[coupled ? "Tractor" : "."]["CarAudio"] = {{"EngineSound", nullptr}};
  return {{"name", "Vehicle"}, {"template", templ}, {"overrides", ov}};
}

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

Json meshPart(const std::string& mesh, const Json& position, const Json& scale,
              const std::string& color) {
  return {{"mesh", mesh}, {"position", position}, {"scale", scale}, {"color", color}};
}

// ---------------------------------------------------------------- the shop

// One entry of the row: its own camera (framed to its size), the turntable and the vehicle.
Json shopEntry(const Entry& e) {
  // The distance grows with the vehicle, plus a fixed part that keeps short ones from filling the
  // picture: 1.25 * 3.9 + 4.5 = 9.375 for Car0 and 24.5 for Truck1.
  double d = 1.25 * e.length + 4.5;
  double a = radians(35);
  // The camera stands 35 degrees round from the z axis and a little above. For Car0 that gives
  // about (5.38, 2.59, 7.68).
  Json camPos = {roundTo(d * std::sin(a), 2), roundTo(0.18 * d + e.height * 0.6, 2),
                 roundTo(d * std::cos(a), 2)};
  // 0.62 of the length is more than half, so both ends of a vehicle centred on the disc stay on it
  // as it turns. Car0 gets a radius of about 3.22 against a half length of 1.95.
  double discR = e.length * 0.62 + 0.8;
  std::string key = e.key;
  // Each entry brings its own camera and listener. They are inside the entry, so they switch on
  // and off with it, and two entries active at once would mean two main cameras. The aim's path
  // must match the place where shop() hangs the entry, under Showroom.
  Json view = {{"name", "View"},
               {"tag", "MainCamera"},
               {"position", camPos},
               {"components",
                Json::array({{{"type", "Camera"},
                              {"fieldOfView", 42},
                              {"farClipPlane", 300},
                              {"clearFlags", "SolidColor"},
                              {"backgroundColor", "#1A222C"}},
                             {{"type", "AudioListener"}},
                             {{"type", "GarageCamera"}, {"target", "Showroom/" + key + "/Aim"}}})}};
  // The vehicle is a child of the disc and so turns with it, one round in about 26 seconds. The
  // inner plate lies 5 mm higher than the outer one, so the two tops do not coincide and flicker.
  // The collider's top is at y = 0, level with the vehicle's origin.
  Json disc = {
      {"name", "Disc"},
      {"components",
       Json::array({{{"type", "MeshRenderer"},
                     {"parts", Json::array({meshPart("Cylinder", {0, -0.06, 0},
                                                     {2 * discR, 0.12, 2 * discR}, "#3A4450"),
                                            meshPart("Cylinder", {0, -0.055, 0},
                                                     {2 * discR - 0.3, 0.12, 2 * discR - 0.3},
                                                     "#55606C")})}},
                    {{"type", "BoxCollider"},
                     {"center", {0, -0.5, 0}},
                     {"size", {2 * discR, 1.0, 2 * discR}}},
                    {{"type", "Turntable"}, {"degreesPerSecond", 14}}})},
      {"children", Json::array({vehicleCopy(key)})}};
  // The floor is a sibling of the disc, not its child, so it stays still while the disc turns.
  Json floor = {{"name", "Floor"},
                {"components",
                 Json::array({{{"type", "MeshRenderer"},
                               {"parts", Json::array({meshPart("Box", {0, -0.15, 0},
                                                               {200, 0.1, 200}, "#232B35")})}}})}};
  // Entries start inactive, and the scene has no camera outside them, so nothing is seen until one
  // is switched on through CarSelection's Cars list. The Aim object lies beside the vehicle's
  // centre, about (1.5, 0.6, -0.94) for Car0, which moves the vehicle sideways from the middle of
  // the picture.
  return {
      {"name", key},
      {"active", false},
      {"children",
       Json::array({view,
                    {{"name", "Aim"},
                     {"position",
                      {roundTo(0.16 * d, 2), roundTo(e.height * 0.4, 2), roundTo(-0.1 * d, 2)}}},
                    disc,
                    floor})}};
}

// The bar works only as a child of UI/Stats, because the slider finds its fill by that full path.
// The fill starts with no width, its two anchors both at x = 0, and the slider stretches it. It is
// not interactable, so a player cannot drag it. The label sits 22 above the bar, which is why the
// rows are 52 apart.
Json statBar(const std::string& name, const std::string& label, int y) {
  return {
      {"name", name},
      {"components", Json::array({rect({0, 1}, {300, 22}, {20, y}, {0, 0.5}),
                                  {{"type", "UiImage"}, {"color", "#0E141A"}},
                                  {{"type", "Slider"},
                                   {"fillRect", "UI/Stats/" + name + "/Fill"},
                                   {"interactable", false}}})},
      {"children",
       Json::array({{{"name", "Fill"},
                     {"components", Json::array({{{"type", "RectTransform"},
                                                  {"anchorMin", {0, 0}},
                                                  {"anchorMax", {0, 1}},
                                                  {"sizeDelta", {0, 0}}},
                                                 {{"type", "UiImage"}, {"color", "#4FC3F7"}}})}},
                    text("Label", label, 18,
                         {.anchor = {0, 0.5},
                          .box = {120, 22},
                          .pos = {0, 22},
                          .color = kDim,
                          .align = "MiddleLeft"})})}};
}

// A labelled figure on a panel: "CASH 0", "PRICE 0", "COINS 0".
JsonList figure(const std::string& label, const std::string& valueName) {
  // The value's name becomes part of a path that other components use, such as "UI/CashBox/Cash"
  // or "UI/Coins/Value". The "0" is just the starting text.
  return {text("Label", label, 18,
               {.anchor = {0, 0.5}, .box = {120, 30}, .pos = {34, 0}, .color = kDim}),
          text(valueName, "0", 30,
               {.anchor = {1, 0.5}, .box = {160, 50}, .pos = {-20, 0}, .align = "MiddleRight"})};
}

// Builds the screen first, then the lists per vehicle, then the CarSelection component that ties
// them together by path. A name changed in one of these places has to be changed in the others.
Json shop() {
  const std::string ui = "UI";
  auto c = [&](const std::string& op) { return call(ui, "CarSelection", op); };
  Json names = Json::array();
  for (const Entry& e : kRow) {
    Json n = text(e.key, e.label, 34, {.anchor = {0.5, 1}, .box = {700, 50}, .pos = {160, -140}});
    // The names all lie in the same spot, so only one may show at a time. The list is still empty
    // for the first vehicle alone, which leaves that name active.
    if (!names.empty()) n["active"] = false;
    names.push_back(n);
  }
  Json stats = {
      {"name", "Stats"},
      {"components", Json::array({rect({0, 0.5}, {340, 210}, {30, 30}, {0, 0.5}),
                                  {{"type", "UiImage"}, {"color", kPanel}}})},
      {"children",
       Json::array(
           {text("Title", "PERFORMANCE", 20,
                 {.anchor = {0, 1}, .box = {300, 30}, .pos = {20, -22}, .align = "MiddleLeft"}),
            statBar("Speed", "SPEED", -70), statBar("Brake", "BRAKING", -122),
            statBar("Steering", "HANDLING", -174)})}};
  Json lock = text("Lock", "Buy it with cash to drive it", 20,
                   {.anchor = {0.5, 0}, .box = {420, 30}, .pos = {160, 30}, .color = kDim});
  lock["active"] = false;  // hidden on vehicle 0
  // The order is the drawing order, so the two dialogs come last and their shade covers everything
  // else. Buy and Select share one position and start in opposite states, to match the first
  // vehicle, which costs nothing.
  Json uiChildren = Json::array({
      box("Top", {0.5, 1}, {4000, 100}, {0, -50}, "#0E141ACC"),
      text("Title", "SHOWROOM", 40, {.anchor = {0.5, 1}, .box = {600, 60}, .pos = {0, -50}}),
      button("BackButton", {0, 1}, {140, 64}, {90, -50}, "#4A5560", "BACK", {c("BackFunctioned")},
             true, 26),
      box("CashBox", {1, 1}, {260, 64}, {-150, -50}, kPanel, figure("CASH", "Cash")),
      button("FreeCash", {1, 1}, {260, 52}, {-150, -125}, kBlue, "+100 CASH (VIDEO)",
             {c("freecoins")}, true, 20),
      stats,
      {{"name", "Names"},
       {"components", Json::array({rect({0.5, 0.5}, {1280, 720})})},
       {"children", names}},
      button("Left", {0, 0.5}, {90, 130}, {425, 40}, "#1B2530C8", "<", {c("LeftButtonFunction")},
             false, 56),
      button("Right", {1, 0.5}, {90, 130}, {-70, 40}, "#1B2530C8", ">", {c("RightButtonFunction")},
             true, 56),
      box("LockImage", {0.5, 1}, {200, 44}, {160, -175}, kRed,
          {stretchedText("Label", "LOCKED", 24)}, false),
      box("Price", {0.5, 0}, {260, 56}, {160, 150}, kPanel, figure("PRICE", "Value"), false),
      lock,
      button("Buy", {0.5, 0}, {300, 80}, {160, 80}, kOrange, "BUY", {c("BuyFunction")}, false, 34),
      button("Select", {0.5, 0}, {300, 80}, {160, 80}, kGreen, "SELECT", {c("SelectFunction")},
             true, 34),
      button("Garage", {1, 0}, {220, 70}, {-140, 70}, kBlue, "GARAGE", {c("GarageFunction")}, true,
             28),
      panel("Congrats", "CONGRATULATIONS!", "The vehicle is yours: select it to drive.",
            {button("Ok", {0.5, 0.5}, {220, 70}, {0, -90}, kGreen, "OK", {c("OkFunction")})}),
      panel("Short", "NOT ENOUGH CASH", "Win levels for cash, or watch a video for 100.",
            {button("Ok", {0.5, 0.5}, {220, 70}, {-130, -90}, "#4A5560", "OK", {c("OkFunction")}),
             button("Video", {0.5, 0.5}, {220, 70}, {130, -90}, kBlue, "+100 CASH",
                    {c("OkFunction"), c("freecoins")}, true, 24)}),
  });
  // Filled in one loop so that index i means the same vehicle in each list. Skipping an entry in
  // one of them would shift prices or stats onto the wrong vehicle.
  Json cars = Json::array(), prices = Json::array(), speed = Json::array(), brake = Json::array(),
       steering = Json::array(), nameObjects = Json::array(), showroom = Json::array();
  for (const Entry& e : kRow) {
    cars.push_back("Showroom/" + std::string(e.key));
    prices.push_back(e.price);
    speed.push_back(e.speed);
    brake.push_back(e.brake);
    steering.push_back(e.steering);
    nameObjects.push_back("UI/Names/" + std::string(e.key));
    showroom.push_back(shopEntry(e));
  }
  // Keys that differ only in case are separate fields: "Speed" is the path of the slider and
  // "speed" the list of target values, and likewise for brake and steering.
  Json shopComp = {{"type", "CarSelection"},
                   {"LeftButton", "UI/Left"},
                   {"RightButton", "UI/Right"},
                   {"BuyButton", "UI/Buy"},
                   {"SelectButton", "UI/Select"},
                   {"PriceImage", "UI/Price"},
                   {"CongradulationPanel", "UI/Congrats"},
                   {"InsufficientCashPanel", "UI/Short"},
                   {"LockImage", "UI/LockImage"},
                   {"Lock", "UI/Lock"},
                   {"LoadingPanel", "Loading"},
                   {"Cars", cars},
                   {"UnlockPrice", prices},
                   {"Speed", "UI/Stats/Speed"},
                   {"speed", speed},
                   {"Brake", "UI/Stats/Brake"},
                   {"brake", brake},
                   {"Steering", "UI/Stats/Steering"},
                   {"steering", steering},
                   {"SliderSpeed", 0.9},
                   {"CashText", "UI/CashBox/Cash"},
                   {"LockInfo", "UI/Price/Value"},
                   {"Mm", "Sounds/Music"},
                   {"Tap", "Sounds/Tap"}};
  // CarSelection sits on the canvas object itself, so the buttons, the reward listener and the
  // back key can all name "UI" as their target.
  Json uiObject = canvas(ui, uiChildren, 0,
                         {shopComp,
                          {{"type", "RewardListener"}, {"onGranted", Json::array({c("reward")})}},
                          // the device's back key does what BACK does
                          {{"type", "BackKey"}, {"onBack", Json::array({c("BackFunctioned")})}},
                          {{"type", "VehicleNames"}, {"shop", ui}, {"names", nameObjects}}});
  Json objects =
      Json::array({{{"name", "Ads"},
                    {"components",
                     Json::array({{{"type", "adInitialize"}, {"AdManagerPrefb", "AdManager"}}})}}});
  for (const Json& o : stageLook()) objects.push_back(o);
  objects.push_back({{"name", "Showroom"}, {"children", showroom}});
  objects.push_back(sounds());
  objects.push_back(uiObject);
  objects.push_back(loading());
  return {{"name", "CarSelection"}, {"comment", kComment}, {"objects", objects}};
}

// ---------------------------------------------------------------- the garages

// Front three-quarter, side, rear three-quarter, high over the roof.
Json viewpoints(double r, double aim) {
  // The points scale with the radius around the aim height. For a bus (radius 15, aim 1.6) they
  // are (-8.25, 5.35, 12), (15, 3.85, 0), (9, 6.1, -11.25) and (0, 15.1, -3.75). The last one is
  // set back a little because a view straight down would have no clear heading.
  return Json::array({{roundTo(-0.55 * r, 2), roundTo(aim + 0.25 * r, 2), roundTo(0.8 * r, 2)},
                      {roundTo(r, 2), roundTo(aim + 0.15 * r, 2), 0.0},
                      {roundTo(0.6 * r, 2), roundTo(aim + 0.3 * r, 2), roundTo(-0.75 * r, 2)},
                      {0.0, roundTo(aim + 0.9 * r, 2), roundTo(-0.25 * r, 2)}});
}

// Works only in the garages, where an object named "Garage" carries GarageMenu. It is listed after
// a button's own action.
Json tap() { return call("Garage", "GarageMenu", "PlayTap"); }

// The swatch number is the argument of SetColor. It fits because garage() gives ColorPicker its
// Colors from the same paintTable(family), in the same order.
JsonList swatches(const std::string& family) {
  Json out = Json::array();
  Json paints = paintTable(family);
  for (int i = 0; i < int(paints.size()); ++i) {
    // Four to a row, with 52-wide squares at a pitch of 62, which leaves gaps of 10. Paint 5 is in
    // column 1 of row 1: x = 40 + 62 = 102, y = -60 - 62 = -122. The panel is 190 high and so has
    // room for two rows, eight paints; a third row would end at 210.
    int x = 40 + (i % 4) * 62;
    int y = -60 - (i / 4) * 62;
    out.push_back(
        box("Paint" + std::to_string(i), {0, 1}, {52, 52}, {x, y}, paints[i].get<std::string>(), {},
            true,
            {{{"type", "Button"},
              {"onClick",
               Json::array({call("UI/PaintPanel", "ColorPicker", "SetColor", i), tap()})}}}));
  }
  return out;
}

Json rimPanel() {
  Json kids = Json::array(
      {text("Title", "RIMS", 22,
            {.anchor = {0, 1}, .box = {200, 30}, .pos = {20, -22}, .align = "MiddleLeft"})});
  Json locks = Json::array();
  for (int i = 0; i < 4; ++i) {
    int y = -70 - i * 58;
    // A price of 0 is shown as a word instead of a number.
    std::string price = kRimPrices[i] ? std::to_string(kRimPrices[i]) : "FREE";
    Json rim = box(
        "Rim" + std::to_string(i), {0, 1}, {190, 48}, {20, y}, "#2A3644",
        {text("Label", kRimNames[i], 20,
              {.anchor = {0, 0.5}, .box = {110, 40}, .pos = {12, 0}, .align = "MiddleLeft"}),
         text("Price", price, 18,
              {.anchor = {1, 0.5},
               .box = {80, 40},
               .pos = {-12, 0},
               .color = "#FFD23C",
               .align = "MiddleRight"})},
        true,
        {{{"type", "Button"},
          {"onClick", Json::array({call("UI/RimPanel", "RingSport", "SelectRing", i), tap()})}}});
    // The box was built with a centred pivot. Moving it to the left edge makes x = 20 the start of
    // the row, which then runs from 20 to 210 and leaves room for the lock at 218 to 258. Centred,
    // the row would begin at -75, outside the panel.
    rim["components"][0]["pivot"] = {0, 0.5};
    kids.push_back(rim);
    // The free rim gets a lock as well, so the lock list keeps one entry per rim and the same
    // index fits both. The locks start visible.
    kids.push_back(box("Lock" + std::to_string(i), {0, 1}, {40, 40}, {238, y}, kRed,
                       {stretchedText("Label", "X", 22)}));
    locks.push_back("UI/RimPanel/Lock" + std::to_string(i));
  }
  Json prices = Json::array();
  for (int p : kRimPrices) prices.push_back(p);
  // The component refers to UI/NoCoins, which garage() adds next to this panel; the two belong
  // together.
  return {{"name", "RimPanel"},
          {"components", Json::array({rect({1, 1}, {290, 310}, {-160, -290}),
                                      {{"type", "UiImage"}, {"color", kPanel}},
                                      {{"type", "RingSport"},
                                       {"ringPrice", prices},
                                       {"ScoreText", "UI/Coins/Value"},
                                       {"ringLocks", locks},
                                       {"Shop", "UI/NoCoins"}}})},
          {"children", kids}};
}

// Builds the garage of one family. The rims, their panel and the dialog about coins exist for cars
// alone, and the fields that point to them are set or left out to match.
Json garage(const std::string& family) {
  Stage s = stage(family);
  bool cars = family == "Car";
  // The bus levels are built at run time for the bus on show ("BusID"); cars and trucks go to
  // the level grids, where their own list is.
  bool bus = family == "Bus";
  std::string day = bus ? "MainLevel" : "LevelSelection",
              night = bus ? "MainLevelNight" : "LevelSelection";
  std::string upper = family;
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  Json paintKids = Json::array(
      {text("Title", "PAINT", 22,
            {.anchor = {0, 1}, .box = {200, 30}, .pos = {20, -22}, .align = "MiddleLeft"})});
  for (const Json& sw : swatches(family)) paintKids.push_back(sw);
  // The panels' names are parts of the paths used in calls: the swatches target UI/PaintPanel and
  // the rims UI/RimPanel. VIEW steps the camera through its viewpoints, while Prev, Next and Play
  // go to CarSelect.
  Json uiChildren = Json::array({
      box("Top", {0.5, 1}, {4000, 100}, {0, -50}, "#0E141ACC"),
      text("Title", upper + " GARAGE", 40, {.anchor = {0.5, 1}, .box = {600, 60}, .pos = {0, -50}}),
      button("BackButton", {0, 1}, {140, 64}, {90, -50}, "#4A5560", "BACK",
             {call("Garage", "GarageMenu", "Back")}, true, 26),
      box("Coins", {1, 1}, {260, 64}, {-150, -50}, kPanel, figure("COINS", "Value")),
      {{"name", "PaintPanel"},
       {"components",
        Json::array(
            {rect({0, 1}, {290, 190}, {160, -205}),
             {{"type", "UiImage"}, {"color", kPanel}},
             {{"type", "ColorPicker"}, {"Colors", paintTable(family)}, {"vehicleType", family}}})},
       {"children", paintKids}},
      {{"name", "PlatePanel"},
       {"components", Json::array({rect({0, 0}, {290, 170}, {160, 110}),
                                   {{"type", "UiImage"}, {"color", kPanel}}})},
       {"children",
        Json::array(
            {text("Title", "NUMBER PLATE", 22,
                  {.anchor = {0, 1}, .box = {260, 30}, .pos = {20, -22}, .align = "MiddleLeft"}),
             box("Plate", {0.5, 0.5}, {208, 52}, {0, 5}, "#F2F2F2", {}, true,
                 {{{"type", "ImageLoader"}, {"Plate", "UI/PlatePanel/Plate"}}}),
             text("Hint", "your picture: <data>/shared/VizIravare/Plate", 13,
                  {.anchor = {0.5, 0}, .box = {280, 30}, .pos = {0, 22}, .color = kDim})})}},
      button("Prev", {0.5, 0}, {90, 90}, {-200, 70}, "#1B2530C8", "<",
             {call("Garage", "CarSelect", "PrevCar"), tap()}, true, 50),
      button("Next", {0.5, 0}, {90, 90}, {200, 70}, "#1B2530C8", ">",
             {call("Garage", "CarSelect", "NextCar"), tap()}, true, 50),
      button("View", {0.5, 0}, {200, 70}, {0, 70}, "#2A3644", "VIEW",
             {call("Main Camera", "GarageCamera", "NextTarget"), tap()}, true, 26),
      button("Play", {1, 0}, {240, 80}, {-150, 70}, kGreen, "PLAY LEVELS",
             {call("Garage", "CarSelect", "SelectCar"), tap()}, true, 26),
  });
  // Added at the end so that the dialog is drawn over the panels and the buttons.
  if (cars) {
    uiChildren.push_back(rimPanel());
    uiChildren.push_back(panel("NoCoins", "NOT ENOUGH COINS",
                               "Park well in the levels to earn coins.",
                               {button("Ok", {0.5, 0.5}, {220, 70}, {0, -90}, kGreen, "OK",
                                       {call("Garage", "GarageMenu", "HideShop")})}));
  }
  Json carList = Json::array();
  for (const std::string& c : s.cars) carList.push_back(c);
  Json select = {{"type", "CarSelect"},    {"cars", carList}, {"point", "Spawn"},
                 {"Loading", "Loading"},   {"vType", family}, {"LevelNameDay", day},
                 {"LevelNameNight", night}};
  // The key is left out for buses and trucks, which have no rim panel to point to.
  if (cars) select["ringSport"] = "UI/RimPanel";
  // Both branches of the choice for Shop are wrapped in Json because the conditional operator
  // needs one common type for a string and a null.
  Json menu = {{"type", "GarageMenu"},      {"Tap", "Sounds/Tap"},
               {"Mm", "Sounds/Music"},      {"Shop", cars ? Json("UI/NoCoins") : Json(nullptr)},
               {"Coins", "UI/Coins/Value"}, {"Loading", "Loading"}};
  Json views = viewpoints(s.radius, s.aim);
  double r = s.radius;
  Json objects = Json::array();
  for (const Json& o : stageLook()) objects.push_back(o);
  // The collider's top is at y = 0, where the drawn floor ends too. The round plate is raised 5 mm
  // above it so that it shows, and its width follows the stage: 1.3 * 15 = 19.5 for buses. The
  // walls stand 30 from the middle, farther out than the largest viewpoint radius, 17, so the
  // camera stays inside them.
  objects.push_back(
      {{"name", "Floor"},
       {"components",
        Json::array(
            {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {120, 1, 120}}},
             {{"type", "MeshRenderer"},
              {"parts", Json::array({meshPart("Box", {0, -0.05, 0}, {120, 0.1, 120}, "#2A323C"),
                                     meshPart("Cylinder", {0, -0.045, 0}, {r * 1.3, 0.1, r * 1.3},
                                              "#3E4854"),
                                     meshPart("Box", {0, 4, 30}, {60, 8, 0.4}, "#34404C"),
                                     meshPart("Box", {-30, 4, 0}, {0.4, 8, 60}, "#303A46"),
                                     meshPart("Box", {30, 4, 0}, {0.4, 8, 60}, "#303A46")})}}})}});
  // CarSelect gets this object as its "point". It lies 5 cm above the floor, so a vehicle placed
  // there does not start inside the collider.
  objects.push_back({{"name", "Spawn"}, {"position", {0, 0.05, 0}}, {"rotation", {0, 200, 0}}});
  objects.push_back({{"name", "Aim"}, {"position", {0, s.aim, 0}}});
  // The camera starts at the first of the viewpoints it is given, so the opening picture and the
  // first view agree. The VIEW button finds it by the name "Main Camera".
  objects.push_back({{"name", "Main Camera"},
                     {"tag", "MainCamera"},
                     {"position", views[0]},
                     {"components", Json::array({{{"type", "Camera"},
                                                  {"fieldOfView", 50},
                                                  {"farClipPlane", 300},
                                                  {"clearFlags", "SolidColor"},
                                                  {"backgroundColor", "#1A222C"}},
                                                 {{"type", "AudioListener"}},
                                                 {{"type", "GarageCamera"},
                                                  {"target", "Aim"},
                                                  {"camPosition", views},
                                                  {"cameraMoveSpeed", 1.2}}})}});
  objects.push_back(sounds());
  // CarSelect and GarageMenu share this object, the target of the calls to "Garage". The device's
  // back key runs the same operation as the BACK button.
  objects.push_back(
      {{"name", "Garage"},
       {"components",
        Json::array({select,
                     menu,
                     {{"type", "BackKey"},
                      {"onBack", Json::array({call("Garage", "GarageMenu", "Back")})}}})}});
  objects.push_back(canvas("UI", uiChildren));
  objects.push_back(loading());
  // The scene's name equals the file name main() gives it, without the extension.
  return {{"name", family + "Garage"}, {"comment", kComment}, {"objects", objects}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_shop_scenes SCENE_DIR\n";
    return 2;
  }
  // The four files are written one after another, so a failure partway leaves the earlier ones in
  // place. The exit code is 2 for a wrong call and 1 for a failure while building or writing.
  try {
    std::filesystem::path dir = argv[1];
    writeJson(dir / "CarSelection.json", shop());
    for (const char* family : {"Car", "Bus", "Truck"})
      writeJson(dir / (std::string(family) + "Garage.json"), garage(family));
  } catch (const std::exception& e) {
    std::cerr << "make_shop_scenes: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

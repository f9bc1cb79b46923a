#include "tools/control_choice_overlay.h"

#include <string>

namespace {

const char* const kFont = "DejaVuSans-Bold";

// An element of `w` x `h` centred at (x, y) from its parent's centre.
Json centred(double x, double y, double w, double h) {
  return {{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})},
          {"pivot", Json::array({0.5, 0.5})}, {"sizeDelta", Json::array({w, h})}, {"anchoredPosition", Json::array({x, y})}};
}

// A picture or a plain colour that lets taps through to the choice it belongs to.
Json picture(const std::string& colour, const std::string& sprite = "", bool panel = false) {
  Json c = {{"type", "UiImage"}, {"color", colour}, {"raycastTarget", false}};
  if (!sprite.empty()) c["sprite"] = sprite;
  if (panel) {
    c["border"] = Json::array({24, 24, 24, 24});
    c["borderScale"] = 0.75;
  }
  return c;
}

Json text(const std::string& s, int size, const std::string& colour) {
  return {{"type", "Text"}, {"text", s}, {"fontSize", size}, {"color", colour}, {"alignment", "MiddleCenter"},
          {"font", kFont}, {"raycastTarget", false}};
}

Json element(const std::string& name, JsonList components, JsonList children = {}) {
  Json o = {{"name", name}, {"components", std::move(components).json()}};
  if (!children.empty()) o["children"] = std::move(children).json();
  return o;
}

// A hint's moving part: `motion` holds the ControlHint fields.
Json moving(const std::string& name, Json rect, Json look, Json motion) {
  motion["type"] = "ControlHint";
  return element(name, Json::array({std::move(rect), std::move(look), std::move(motion)}));
}

// The hints, drawn in a 260 x 180 box centred at (0, 70) of their card.
Json arrowsHint() {
  // One beat on each arrow: the finger presses it and a ring spreads from the press.
  const Json beat = {{"period", 1.6}, {"hop", true}, {"travel", Json::array({58, 0})}};
  Json ring = beat, finger = beat;
  ring["ripple"] = true;
  ring["press"] = 0.25;
  finger["press"] = 0.12;
  Json fingerRect = centred(0, 64, 72, 90);
  fingerRect["pivot"] = Json::array({0.5, 1});  // the fingertip
  return Json::array({element("Left", Json::array({centred(-58, 62, 96, 96), picture("#FFFFFF", "ui/arrow_left.png")})),
                      element("Right", Json::array({centred(58, 62, 96, 96), picture("#FFFFFF", "ui/arrow_right.png")})),
                      moving("Ring", centred(0, 62, 104, 104), picture("#FFE08AE0", "ui/hint_ring.png"), ring),
                      moving("Finger", fingerRect, picture("#FFFFFF", "ui/hint_finger.png"), finger)});
}

Json wheelHint() {
  return Json::array({moving("Wheel", centred(0, 70, 160, 160), picture("#FFFFFF", "ui/steering_wheel.png"),
                             {{"period", 2.4}, {"swing", 90}})});
}

Json tiltHint() {
  return Json::array({moving("Phone", centred(0, 70, 200, 112), picture("#FFFFFF", "ui/hint_phone.png"),
                             {{"period", 2.4}, {"swing", 22}})});
}

// One choice: a card that is a button for the mode, with its hint, name and a line of help. Its
// mark, a gold frame round the card, shows while the keys are on it.
Json card(const std::string& self, const std::string& overlay, int mode, double x, const std::string& name,
          const std::string& help, JsonList hint) {
  constexpr double w = 300, h = 380;
  Json children = Json::array({element("Mark", Json::array({centred(0, 0, w + 16, h + 16), picture("#F2C230", "ui/panel.png", true)})),
                               element("Card", Json::array({centred(0, 0, w, h),
                                                            {{"type", "UiImage"}, {"color", "#1A2736"}, {"sprite", "ui/panel.png"},
                                                             {"border", Json::array({24, 24, 24, 24})}, {"borderScale", 0.75}}})),
                               element("HintBox", Json::array({centred(0, 70, w - 40, 190), picture("#0C1218D0", "ui/panel.png", true)}))});
  for (const Json& part : hint) children.push_back(part);
  children.push_back(element("Name", Json::array({centred(0, -62, w - 20, 44), text(name, 28, "#FFFFFF")})));
  children.push_back(element("Help", Json::array({centred(0, -102, w - 20, 32), text(help, 19, "#9FB3C8")})));
  children.push_back(element("Pick", Json::array({centred(0, -150, 180, 50), picture("#2E8B57F0", "ui/button.png", true)}),
                             Json::array({element("Label", Json::array({centred(0, 0, 180, 50), text("CHOOSE", 22, "#FFFFFF")}))})));
  Json button = {{"type", "Button"}, {"targetGraphic", self + "/Card"},
                 {"onClick", Json::array({{{"target", overlay}, {"component", "ControlChoice"}, {"op", "Choose"}, {"arg", mode}}})}};
  return element(self.substr(self.rfind('/') + 1), Json::array({centred(x, -10, w, h), button}), children);
}

}  // namespace

Json controlChoiceOverlay(const std::string& hud) {
  const std::string self = hud + "/ControlChoice";
  const Json fill = {{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0})}, {"anchorMax", Json::array({1, 1})},
                     {"pivot", Json::array({0.5, 0.5})}, {"sizeDelta", Json::array({0, 0})}, {"anchoredPosition", Json::array({0, 0})}};
  // The shade takes every tap that misses a card, so nothing behind it can be pressed.
  const Json shade = {{"type", "UiImage"}, {"color", "#08101AE0"}};
  const Json choice = {{"type", "ControlChoice"}, {"Controls", hud + "/Controls"}, {"Input", hud}, {"Selection", self},
                       {"Marks", Json::array({self + "/Arrows/Mark", self + "/Wheel/Mark", self + "/Tilt/Mark"})},
                       {"KeyHint", self + "/Keys"}};
  Json children = Json::array(
      {element("Title", Json::array({centred(0, 262, 900, 56), text("CHOOSE YOUR CONTROLS", 40, "#FFFFFF")})),
       element("Later", Json::array({centred(0, 222, 900, 28), text("You can change it later in SETTINGS", 19, "#9FB3C8")})),
       card(self + "/Arrows", self, 0, -330, "ARROWS", "Tap left or right", arrowsHint()),
       card(self + "/Wheel", self, 1, 0, "STEERING WHEEL", "Turn it with a finger", wheelHint()),
       card(self + "/Tilt", self, 2, 330, "TILT", "Tilt the phone to steer", tiltHint()),
       element("Keys", Json::array({centred(0, -245, 900, 30),
                                    text("Keyboard: \u2190 \u2192 and Enter, or 1, 2, 3", 18, "#9FB3C8")}))});
  return element("ControlChoice", Json::array({fill, shade, choice, {{"type", "ControllSelection"}}}), children);
}

// Builds the control layout editor scene from the generated "GamePlay" scene and the editor's
// hand-written frame. The ten controls are copies of GamePlay's HUD controls (so a restyled HUD
// shows in the editor as it is), stripped of their driving bindings and given what the editor
// needs: a selection mark as first child, buttonIndex, mousedrag and the press/release bindings.
// Each control gets a scale and an opacity slider; the editor's lists are filled in the control
// order of GamePlay's buttonsetGamePlay. Behind it all stands a level of GamePlay, dimmed.
//
//   make_layout_editor GAMEPLAY.json FRAME.json OUT.json

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/scene_json.h"

namespace {

Json* child(Json& o, const std::string& name) {
  if (!o.contains("children")) return nullptr;
  for (Json& c : o["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// An object by its path from the roots ("HUD/Controls/Brake").
Json& findPath(Json& objects, const std::string& path) {
  std::stringstream parts(path);
  std::string part;
  Json* list = &objects;
  Json* found = nullptr;
  while (std::getline(parts, part, '/')) {
    found = nullptr;
    if (list)
      for (Json& o : *list)
        if (o.value("name", "") == part) found = &o;
    if (!found) throw std::runtime_error("no object '" + path + "'");
    list = found->contains("children") ? &(*found)["children"] : nullptr;
  }
  return *found;
}

Json* component(Json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (Json& c : o["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// In the editor a control only shows: what draws it stays, what drives the vehicle goes, and
// every object shows (in play the scene picks arrows or wheel).
void keepOnlyLooks(Json& o) {
  static const std::set<std::string> kLooks = {"RectTransform", "UiImage", "Text"};
  Json kept = Json::array();
  for (const Json& c : o.value("components", Json::array()))
    if (kLooks.count(c.value("type", ""))) kept.push_back(c);
  o["components"] = kept;
  o.erase("active");
  if (o.contains("children"))
    for (Json& c : o["children"]) keepOnlyLooks(c);
}

// Replaces "{self}" in every string of `j`.
void fillSelf(Json& j, const std::string& self) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t at; (at = s.find("{self}")) != std::string::npos;) s.replace(at, 6, self);
    j = s;
  } else if (j.is_structured()) {
    for (Json& v : j) fillSelf(v, self);
  }
}

Json slider(const Json& prototypes, const std::string& rangeName, const std::string& path, const std::string& editor,
            const std::string& control, int k) {
  Json s = {{"name", path.substr(path.rfind('/') + 1)}, {"active", false}};
  for (auto& [key, v] : prototypes.at("slider").items())
    if (key != "comment") s[key] = v;
  fillSelf(s, path);
  Json* sl = component(s, "Slider");
  for (auto& [key, v] : prototypes.at(rangeName).items()) (*sl)[key] = v;
  s["components"].push_back({{"type", editor}, {"volume", path}, {"btn", control}, {"j", k}});
  return s;
}

// The level behind the editor: its bay marking and props only (no manager, no volumes).
Json backdropLevel(Json& gameplay, const std::string& path) {
  Json level = findPath(gameplay["objects"], path);
  Json kept = Json::array();
  for (Json& c : level["children"]) {
    const std::string name = c.value("name", "");
    if (name == "Props") kept.push_back(c);
    if (name == "Bay") {
      Json bay = {{"name", "Bay"}, {"position", c["position"]}, {"rotation", c["rotation"]}, {"children", Json::array()}};
      if (Json* marking = child(c, "Marking")) bay["children"].push_back(*marking);
      kept.push_back(bay);
    }
  }
  return {{"name", "Level"}, {"children", kept}};
}

// Behind the level's start point, looking at its bay.
void placeCamera(Json& camera, Json& gameplay, const Json& backdrop) {
  Json& level = findPath(gameplay["objects"], backdrop.at("level").get<std::string>());
  const Json& start = child(level, "Start")->at("position");
  const Json& bay = child(level, "Bay")->at("position");
  const double sx = start.at(0), sz = start.at(2);
  double dx = bay.at(0).get<double>() - sx, dz = bay.at(2).get<double>() - sz;
  const double length = std::hypot(dx, dz);
  if (length < 0.01) dx = 0, dz = 1;
  else dx /= length, dz /= length;
  const double back = backdrop.at("cameraBack"), height = backdrop.at("cameraHeight");
  auto r3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  camera["position"] = {r3(sx - dx * back), r3(height), r3(sz - dz * back)};
  camera["rotation"] = {backdrop.at("cameraPitch"), r3(std::atan2(dx, dz) * 180.0 / M_PI), 0};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_layout_editor GAMEPLAY.json FRAME.json OUT.json\n";
    return 2;
  }
  try {
    Json gameplay = readJson(argv[1]);
    Json frame = readJson(argv[2]);
    const Json& hudDesc = frame.at("hud");
    const Json& prototypes = frame.at("prototypes");
    const std::string hudName = hudDesc.at("from"), panelName = hudDesc.at("panel");

    Json& hud = findPath(gameplay["objects"], hudName);
    Json canvas = *component(hud, "Canvas");
    canvas["sortingOrder"] = hudDesc.at("sortingOrder");
    Json panel = findPath(gameplay["objects"], hudName + "/" + panelName);
    const Json* order = component(panel, "buttonsetGamePlay");
    if (!order) throw std::runtime_error(hudName + "/" + panelName + " has no buttonsetGamePlay");
    const std::vector<std::string> controls = order->at("btn").get<std::vector<std::string>>();
    if (controls.size() != 10) throw std::runtime_error("buttonsetGamePlay lists " + std::to_string(controls.size()) + " controls, not 10");

    keepOnlyLooks(panel);
    Json reordered = Json::array();
    for (const Json& first : hudDesc.at("drawFirst"))
      if (Json* c = child(panel, first)) reordered.push_back(*c);
    for (const Json& c : panel["children"])
      if (std::find(hudDesc.at("drawFirst").begin(), hudDesc.at("drawFirst").end(), c.value("name", "")) ==
          hudDesc.at("drawFirst").end())
        reordered.push_back(c);
    panel["children"] = reordered;
    Json objects = Json::array({{{"name", hudName}, {"components", Json::array({canvas})}, {"children", Json::array({panel})}}});

    Json scaleSliders = Json::array(), alphaSliders = Json::array(), list = Json::array();
    for (int k = 0; k < 10; ++k) {
      scaleSliders.push_back(frame.at("scaleSliders").get<std::string>() + "/Scale" + std::to_string(k));
      alphaSliders.push_back(frame.at("alphaSliders").get<std::string>() + "/Opacity" + std::to_string(k));
      list.push_back(controls[k]);
    }
    for (int k = 0; k < 10; ++k) {
      Json& c = findPath(objects, controls[k]);
      if (!c["children"].is_array()) c["children"] = Json::array();
      c["children"].insert(c["children"].begin(), prototypes.at("mark"));
      c["components"].push_back({{"type", "buttonIndex"}, {"Buttons", list}, {"AlphaSliders", alphaSliders}, {"ScaleSliders", scaleSliders}});
      c["components"].push_back({{"type", "mousedrag"}});
      // Pressed: selected before a drag can begin, so the drag records this control's keys.
      c["components"].push_back(
          {{"type", "EventTrigger"},
           {"triggers", Json::array({{{"event", "PointerDown"}, {"bindings", Json::array({{{"target", controls[k]}, {"component", "buttonIndex"}, {"op", "brakedown"}, {"arg", k}}})}},
                                     {{"event", "PointerUp"}, {"bindings", Json::array({{{"target", controls[k]}, {"component", "buttonIndex"}, {"op", "brakeUp"}}})}}})}});
    }

    for (Json& o : frame.at("objects")) objects.push_back(o);
    for (int k = 0; k < 10; ++k) {
      findPath(objects, frame.at("scaleSliders"))["children"].push_back(slider(prototypes, "scaleRange", scaleSliders[k], "buttonScale", controls[k], k));
      findPath(objects, frame.at("alphaSliders"))["children"].push_back(slider(prototypes, "alphaRange", alphaSliders[k], "buttonAlpha", controls[k], k));
    }
    Json& editor = findPath(objects, frame.at("editor"));
    (*component(editor, "buttonset"))["buttons"] = list;
    (*component(editor, "buttonReset"))["buttons"] = list;

    const Json& backdrop = frame.at("backdrop");
    placeCamera(findPath(objects, backdrop.at("camera")), gameplay, backdrop);
    Json world = Json::array();
    for (const Json& name : backdrop.at("world")) world.push_back(findPath(gameplay["objects"], name));
    world.push_back(backdropLevel(gameplay, backdrop.at("level")));
    objects.insert(objects.begin(), world.begin(), world.end());

    Json scene = {{"name", frame.at("name")}, {"comment", frame.at("comment")}, {"objects", objects}};
    writeJson(argv[3], scene,
              "Generated by tools/make_layout_editor from the GamePlay scene and "
              "assets/levels/layout_editor_frame.json: edit those.");
  } catch (const std::exception& e) {
    std::cerr << "make_layout_editor: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

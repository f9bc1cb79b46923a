// Builds the "GamePlay" scene from its two sources: the hand-written frame (camera, HUD, panels,
// vehicles) and the compact description of the twenty levels. Each level becomes an inactive
// layout object with its own level manager, bay, props and start point; the scene controller's
// lists of layouts, start points and skies are filled in the level order.
//
//   make_gameplay LEVELS.json FRAME.json OUT.json

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "json_file.h"

using Json = nlohmann::ordered_json;

namespace {

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
Json vec3(double x, double y, double z) { return Json::array({round3(x), round3(y), round3(z)}); }

// A pose [x, z, yaw] on the ground.
Json placed(const std::string& name, const Json& pose, double y = 0) {
  Json o;
  o["name"] = name;
  o["position"] = vec3(pose.at(0).get<double>(), y, pose.at(1).get<double>());
  o["rotation"] = vec3(0, pose.at(2).get<double>(), 0);
  return o;
}

Json box(const std::string& name, double x, double y, double z, double sx, double sy, double sz, bool trigger) {
  Json o;
  o["name"] = name;
  o["position"] = vec3(x, y, z);
  Json c = {{"type", "BoxCollider"}, {"size", vec3(sx, sy, sz)}};
  if (trigger) c["isTrigger"] = true;
  o["components"] = Json::array({c});
  return o;
}

Json part(double x, double z, double sx, double sz, double y, double sy, const std::string& colour) {
  return {{"mesh", "Box"}, {"position", vec3(x, y, z)}, {"scale", vec3(sx, sy, sz)}, {"color", colour}};
}

// The bay: the marking, the two end volumes the vehicle's nose and tail markers must reach, and
// the four corner volumes. Its +Z end is where the nose goes.
Json bay(const Json& desc, const std::string& level) {
  const double w = desc.at(3), l = desc.at(4);
  constexpr double kFront = 1.2;  // depth of the front volume: the nose stops in the last 1.2 m
  constexpr double kLine = 0.15;
  Json b = placed("Bay", desc);
  b["tag"] = "ParkPlace";
  const std::string manager = level + "/Manager";
  Json marking = {{"name", "Marking"}, {"template", "props/BayMarking"}};
  Json parts = Json::array({part(0, 0, w, l, 0.005, 0.01, "#9AA0A6"),
                            part(-(w - kLine) / 2, 0, kLine, l, 0.012, 0.012, "#FFFFFF"),
                            part((w - kLine) / 2, 0, kLine, l, 0.012, 0.012, "#FFFFFF"),
                            part(0, (l - kLine) / 2, w, kLine, 0.012, 0.012, "#FFFFFF"),
                            // a stop bar across the front volume
                            part(0, l / 2 - kFront, w - 2 * kLine, 0.08, 0.013, 0.012, "#F2C230")});
  marking["overrides"] = {{".", {{"MeshRenderer", {{"parts", parts}}}}}};
  Json front = box("FrontVolume", 0, 2, l / 2 - kFront / 2, w - 0.3, 4, kFront, true);
  front["components"].push_back({{"type", "TriggerFrontBack"}, {"manager", manager}, {"triggerType", "Front"}});
  Json back = box("BackVolume", 0, 2, -kFront / 2, w - 0.3, 4, l - kFront, true);
  back["components"].push_back({{"type", "TriggerFrontBack"}, {"manager", manager}, {"triggerType", "Back"}});
  Json children = Json::array({marking, front, back});
  const double cx[4] = {-1, 1, 1, -1}, cz[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    Json c = box("Corner" + std::to_string(i + 1), cx[i] * (w / 2 - 0.4), 1, cz[i] * (l / 2 - 0.4), 0.6, 2, 0.6, true);
    c["components"].push_back({{"type", "ParkingTrigger"}, {"tNum", i + 1}, {"tManager", manager}});
    children.push_back(c);
  }
  b["children"] = children;
  return b;
}

// A prop: [kind, x, z, yaw, ...]. Walls take a length and a depth, parked cars a colour.
Json prop(const Json& desc, int index) {
  const std::string kind = desc.at(0);
  Json o = placed(kind + std::to_string(index), Json::array({desc.at(1), desc.at(2), desc.at(3)}));
  o["template"] = "props/" + kind;
  if (kind == "Wall" && desc.size() >= 6) o["scale"] = vec3(desc.at(4).get<double>(), 1, desc.at(5).get<double>());
  if (kind == "ParkedCar" && desc.size() >= 5)
    o["overrides"] = {{"Body", {{"MeshRenderer", {{"color", desc.at(4)}}}}}};
  return o;
}

Json level(const Json& desc, const Json& managerFields, int index) {
  const std::string name = "Level" + std::to_string(index + 1);
  const std::string path = "Levels/" + name;
  Json m = {{"type", "ParkingManager"}};
  for (auto& [k, v] : managerFields.items()) m[k] = v;
  m["ParkRenderer"] = path + "/Bay/Marking";
  if (desc.contains("time")) {
    m["timeLimit"] = true;
    m["minutes"] = desc["time"].at(0);
    m["seconds"] = desc["time"].at(1);
  }
  Json children = Json::array();
  children.push_back({{"name", "Manager"}, {"tag", "Manager"}, {"components", Json::array({m})}});
  children.push_back(bay(desc.at("bay"), path));
  children.push_back(placed("Start", desc.at("start"), 0.05));
  Json props = Json::array();
  int n = 0;
  for (const Json& p : desc.value("props", Json::array())) props.push_back(prop(p, ++n));
  for (const Json& l : desc.value("lines", Json::array())) {
    // painted lines [x, z, yaw, length]
    Json o = placed("Line" + std::to_string(++n), Json::array({l.at(0), l.at(1), l.at(2)}));
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"castShadows", false},
                                    {"parts", Json::array({part(0, 0, 0.15, l.at(3), 0.012, 0.012, "#EDEDED")})}}});
    props.push_back(o);
  }
  children.push_back({{"name", "Props"}, {"children", props}});
  return {{"name", name}, {"active", false}, {"comment", desc.value("title", "")}, {"children", children}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_gameplay LEVELS.json FRAME.json OUT.json\n";
    return 2;
  }
  try {
    const Json desc = readJsonFile(argv[1]);
    Json scene = readJsonFile(argv[2]);
    const Json& levels = desc.at("levels");
    const Json& skies = desc.at("skies");
    Json layouts = Json::array(), starts = Json::array(), skyList = Json::array(), holder = Json::array();
    for (size_t i = 0; i < levels.size(); ++i) {
      holder.push_back(level(levels[i], desc.at("manager"), static_cast<int>(i)));
      const std::string path = "Levels/Level" + std::to_string(i + 1);
      layouts.push_back(path);
      starts.push_back(path + "/Start");
      skyList.push_back(skies.at(levels[i].value("sky", "day")));
    }
    bool filled = false;
    for (Json& o : scene.at("objects")) {
      if (o.value("name", "") != desc.at("controller")) continue;
      for (Json& c : o.at("components"))
        if (c.value("type", "") == "GamaManager") {
          c["Levels"] = layouts;
          c["postion"] = starts;
          c["skybox"] = skyList;
          filled = true;
        }
    }
    if (!filled) throw std::runtime_error("the frame has no GamaManager on '" + desc.at("controller").get<std::string>() + "'");
    scene["objects"].push_back({{"name", "Levels"}, {"children", holder}});
    std::ofstream out(argv[3]);
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    out << "// Generated by tools/make_gameplay from assets/levels/gameplay.json and gameplay_frame.json: edit those.\n";
    out << scene.dump(1) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "make_gameplay: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// Builds a gameplay scene from its two sources: the hand-written frame (camera, HUD, panels,
// vehicles) and the compact description of its levels. Each level becomes an inactive layout
// object with its own level manager, bay, props and start point. One frame serves every gameplay
// scene: a description may edit it (its controller class, objects to drop or add, the light) and
// add the scene's fixed surroundings ("world").
//
// Scenes with a controller ("GamePlay", "GameCity") get its lists of layouts, start points (and
// skies) filled in the level order; scenes that build the level at run time ("loader") get a
// LevelLoader over the layouts and a CarLoader at every start point instead.
//
//   make_gameplay LEVELS.json FRAME.json OUT.json

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/control_choice_overlay.h"
#include "tools/scene_json.h"
#include "tools/street_world.h"

namespace {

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
                            // a stop bar across the front volume (0.3 m, as painted on roads)
                            part(0, l / 2 - kFront, w - 2 * kLine, 0.3, 0.013, 0.012, "#F2C230")});
  marking["overrides"] = {{".", {{"MeshRenderer", {{"parts", parts}}}}}};
  Json front = box("FrontVolume", 0, 2, l / 2 - kFront / 2, w - 0.3, 4, kFront, true);
  front["components"].push_back({{"type", "TriggerFrontBack"}, {"manager", manager}, {"triggerType", "Front"}});
  Json back = box("BackVolume", 0, 2, -kFront / 2, w - 0.3, 4, l - kFront, true);
  back["components"].push_back({{"type", "TriggerFrontBack"}, {"manager", manager}, {"triggerType", "Back"}});
  // A painted arrow in the aisle pointing into the bay, drawn long so it reads from a driver's
  // eye (road markings are stretched 3-5 times along the direction of travel).
  const double tip = -l / 2 - 1.2, shaft = 2.6;
  Json arrow = {{"name", "Arrow"}, {"components", Json::array({{{"type", "MeshRenderer"}, {"castShadows", false},
      {"parts", Json::array({boxPart(0, 0.012, tip - 0.9 - shaft / 2, 0.22, 0.012, shaft, "#E8E8E4"),
                             boxPart(-0.24, 0.013, tip - 0.55, 0.2, 0.012, 1.3, "#E8E8E4", 20),
                             boxPart(0.24, 0.013, tip - 0.55, 0.2, 0.012, 1.3, "#E8E8E4", -20)})}}})}};
  Json children = Json::array({marking, front, back, arrow});
  const double cx[4] = {-1, 1, 1, -1}, cz[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    Json c = box("Corner" + std::to_string(i + 1), cx[i] * (w / 2 - 0.4), 1, cz[i] * (l / 2 - 0.4), 0.6, 2, 0.6, true);
    c["components"].push_back({{"type", "ParkingTrigger"}, {"tNum", i + 1}, {"tManager", manager}});
    children.push_back(c);
  }
  b["children"] = children;
  return b;
}

// A prop: [kind, x, z, yaw, ...]. Walls take a length and a depth, parked cars and buses a colour.
Json prop(const Json& desc, int index) {
  const std::string kind = desc.at(0);
  Json o = placed(kind + std::to_string(index), Json::array({desc.at(1), desc.at(2), desc.at(3)}));
  o["template"] = "props/" + kind;
  if (kind == "Wall" && desc.size() >= 6) o["scale"] = vec3(desc.at(4).get<double>(), 1, desc.at(5).get<double>());
  // Parked cars take one of their template's body styles, in turn, and the level's colour.
  if (kind == "ParkedCar") {
    o["overrides"] = {{".", {{"PropVariant", {{"variant", index % 3}}}}}};
    if (desc.size() >= 5) o["overrides"]["."]["PropVariant"]["color"] = desc.at(4);
  }
  if (kind == "ParkedBus" && desc.size() >= 5) o["overrides"] = {{"Body", {{"MeshRenderer", {{"color", desc.at(4)}}}}}};
  return o;
}

// The AI bus of a level: it drives its route and stops in the goal volume tagged "complete".
// {"start": [x, z, yaw], "route": [[x, z], ...], "goal": [x, z, yaw, width, length], "speed", "delay"}
Json aiBus(const Json& desc, const std::string& path) {
  Json bus = placed("AIBus", desc.at("start"));
  bus["template"] = "props/AIBus";
  Json points = Json::array(), refs = Json::array();
  int n = 0;
  for (const Json& p : desc.at("route")) {
    const std::string name = "P" + std::to_string(++n);
    points.push_back(placed(name, Json::array({p.at(0), p.at(1), 0})));
    refs.push_back(path + "/BusRoute/" + name);
  }
  Json route = {{"type", "BusRoute"}, {"Route", refs}};
  if (desc.contains("speed")) route["Speed"] = desc["speed"];
  if (desc.contains("delay")) route["StartDelay"] = desc["delay"];
  bus["overrides"] = {{".", {{"BusRoute", route}}}};
  const Json& g = desc.at("goal");
  Json goal = placed("BusGoal", Json::array({g.at(0), g.at(1), g.at(2)}));
  goal["tag"] = "complete";
  goal["components"] = Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", vec3(0, 1.5, 0)},
                                     {"size", vec3(g.at(3).get<double>(), 3, g.at(4).get<double>())}}});
  return Json::array({bus, {{"name", "BusRoute"}, {"children", points}}, goal});
}

// The options that differ between scenes built from one frame.
struct SceneKind {
  bool loader = false;  // level and vehicle built at run time by the loaders
  std::string vehicleType;  // the managers' family, when not "Car"
  Json lampPoses = Json::array();  // the world's street lamps, which dusk levels switch on
};

// A level under a dusk sky has the street lamps on: lit copies of the world's lamps, shown with
// the level.
void addDuskLamps(Json& children, const Json& desc, const SceneKind& kind) {
  if (desc.value("sky", "") == "dusk" && !kind.lampPoses.empty()) children.push_back(streetLightsOn(kind.lampPoses));
}

Json level(const Json& desc, const Json& managerFields, int index, const SceneKind& kind) {
  const std::string name = "Level" + std::to_string(index + 1);
  const std::string path = "Levels/" + name;
  Json m = {{"type", "ParkingManager"}};
  for (auto& [k, v] : managerFields.items()) m[k] = v;
  m["ParkRenderer"] = path + "/Bay/Marking";
  if (!kind.vehicleType.empty()) m["vType"] = kind.vehicleType;
  if (desc.contains("time")) {
    m["timeLimit"] = true;
    m["minutes"] = desc["time"].at(0);
    m["seconds"] = desc["time"].at(1);
  }
  Json managerComponents = Json::array({m});
  // The stand-alone countdown (unpadded, in the clock the manager then leaves shown) and the
  // stopwatch sit on the manager's object.
  if (desc.contains("countdown")) {
    managerComponents[0].erase("TimeDownMenu");
    managerComponents.push_back({{"type", "TimeDown"}, {"_text", managerFields.at("_text")},
                                 {"minutes", desc["countdown"].at(0)}, {"seconds", desc["countdown"].at(1)}});
  }
  if (desc.value("stopwatch", false))
    managerComponents.push_back({{"type", "Timer"}, {"timerLabel", "HUD/Stopwatch"}});
  Json children = Json::array();
  children.push_back({{"name", "Manager"}, {"tag", "Manager"}, {"components", managerComponents}});
  children.push_back(bay(desc.at("bay"), path));
  Json start = placed("Start", desc.at("start"), 0.05);
  if (kind.loader) start["components"] = Json::array({{{"type", "CarLoader"}}});
  children.push_back(start);
  // The way "Show me" drives the level (the level tests drive the same waypoints). Scenes that
  // build their vehicle at run time do not offer it.
  if (!kind.loader && desc.contains("drive")) {
    const Json& drive = desc["drive"];
    Json points = Json::array(), reverse = Json::array();
    for (const Json& w : drive.at("path")) {
      points.push_back(Json::array({w.at(0), w.at(1)}));
      reverse.push_back(w.at(2) == "r" ? 1 : 0);
    }
    const Json& b = desc.at("bay");
    const bool finalReverse = drive.contains("final") ? drive["final"] == "r" : (!reverse.empty() && reverse.back() == 1);
    children.push_back({{"name", "Route"}, {"tag", "Route"}, {"components", Json::array({{{"type", "ShowMeRoute"},
        {"vehicle", drive.at("vehicle")}, {"points", points}, {"reverse", reverse},
        {"bay", Json::array({b.at(0), b.at(1), b.at(2), b.at(4)})}, {"finalReverse", finalReverse}}})}});
  }
  Json props = Json::array();
  int n = 0;
  const Json propList = desc.value("props", Json::array()), lineList = desc.value("lines", Json::array());
  for (const Json& p : propList) props.push_back(prop(p, ++n));
  for (const Json& l : lineList) {
    // painted lines [x, z, yaw, length]
    Json o = placed("Line" + std::to_string(++n), Json::array({l.at(0), l.at(1), l.at(2)}));
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"castShadows", false},
                                    {"parts", Json::array({part(0, 0, 0.15, l.at(3), 0.012, 0.012, "#EDEDED")})}}});
    props.push_back(o);
  }
  children.push_back({{"name", "Props"}, {"children", props}});
  if (desc.contains("aibus"))
    for (Json& o : aiBus(desc["aibus"], path)) children.push_back(o);
  addDuskLamps(children, desc, kind);
  return {{"name", name}, {"active", false}, {"comment", desc.value("title", "")}, {"children", children}};
}

// --- edits of the frame ---

Json* findObject(Json& objects, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Json& o : objects) {
    if (o.value("name", "") != head) continue;
    if (slash == std::string::npos) return &o;
    if (!o.contains("children")) return nullptr;
    return findObject(o["children"], path.substr(slash + 1));
  }
  return nullptr;
}

bool removeObject(Json& objects, const std::string& path) {
  const size_t slash = path.rfind('/');
  Json* list = &objects;
  if (slash != std::string::npos) {
    Json* parent = findObject(objects, path.substr(0, slash));
    if (!parent || !parent->contains("children")) return false;
    list = &(*parent)["children"];
  }
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].value("name", "") == name) {
      list->erase(i);
      return true;
    }
  return false;
}

// Calls f on every object of the tree.
template <class F>
void eachObject(Json& objects, F&& f) {
  for (Json& o : objects) {
    f(o);
    if (o.contains("children")) eachObject(o["children"], f);
  }
}

// Every list of UI bindings (a button's onClick, an event trigger's bindings).
template <class F>
void eachBindingList(Json& objects, F&& f) {
  eachObject(objects, [&](Json& o) {
    if (!o.contains("components")) return;
    for (Json& c : o["components"]) {
      if (c.contains("onClick")) f(c["onClick"]);
      if (c.contains("triggers"))
        for (Json& t : c["triggers"]) f(t["bindings"]);
    }
  });
}

void editFrame(Json& scene, const Json& edits) {
  Json& objects = scene.at("objects");
  // A component class replaced by another with the same operations (GamaManager by GamaCity).
  const Json retype = edits.value("retype", Json::object()), dropFields = edits.value("dropFields", Json::object());
  // Plain names, not structured bindings: clang 14 cannot capture those in a lambda.
  for (const auto& item : retype.items()) {
    const std::string from = item.key();
    const Json& to = item.value();
    eachObject(objects, [&](Json& o) {
      if (o.contains("components"))
        for (Json& c : o["components"])
          if (c.value("type", "") == from) c["type"] = to;
    });
    eachBindingList(objects, [&](Json& list) {
      for (Json& b : list)
        if (b.value("component", "") == from) b["component"] = to;
    });
  }
  for (const auto& item : dropFields.items()) {
    const std::string type = item.key();
    const Json& fields = item.value();
    eachObject(objects, [&](Json& o) {
      if (o.contains("components"))
        for (Json& c : o["components"])
          if (c.value("type", "") == type)
            for (const Json& f : fields) c.erase(f.get<std::string>());
    });
  }
  // Command words of a dropped component's handler bound to other operations instead:
  // {"component", "op", "to": {word: [component, op] or null to drop the binding}}.
  if (edits.contains("rebind")) {
    const Json& r = edits["rebind"];
    eachBindingList(objects, [&](Json& list) {
      Json kept = Json::array();
      for (Json& b : list) {
        if (b.value("component", "") != r.at("component") || b.value("op", "") != r.at("op")) {
          kept.push_back(b);
          continue;
        }
        const Json& to = r.at("to").at(b.at("arg").get<std::string>());
        if (to.is_null()) continue;
        kept.push_back({{"target", b["target"]}, {"component", to.at(0)}, {"op", to.at(1)}});
      }
      list = kept;
    });
  }
  const Json dropComponents = edits.value("dropComponents", Json::array()), removed = edits.value("remove", Json::array());
  const Json settings = edits.value("set", Json::array()), added = edits.value("add", Json::array());
  for (const Json& type : dropComponents)
    eachObject(objects, [&](Json& o) {
      if (!o.contains("components")) return;
      Json kept = Json::array();
      for (Json& c : o["components"])
        if (c.value("type", "") != type) kept.push_back(c);
      o["components"] = kept;
    });
  for (const Json& path : removed)
    if (!removeObject(objects, path)) throw std::runtime_error("the frame has no object '" + path.get<std::string>() + "' to remove");
  // Fields of one component: {"object", "component", "fields"}.
  for (const Json& s : settings) {
    Json* o = findObject(objects, s.at("object"));
    bool done = false;
    if (o && o->contains("components"))
      for (Json& c : (*o)["components"])
        if (c.value("type", "") == s.at("component")) {
          for (auto& [k, v] : s.at("fields").items()) c[k] = v;
          done = true;
        }
    if (!done) throw std::runtime_error("the frame has no " + s.at("component").get<std::string>() + " on '" + s.at("object").get<std::string>() + "'");
  }
  // New objects: {"parent" (absent for the top level), "object"}.
  for (const Json& a : added) {
    if (!a.contains("parent")) {
      objects.push_back(a.at("object"));
      continue;
    }
    Json* parent = findObject(objects, a["parent"]);
    if (!parent) throw std::runtime_error("the frame has no object '" + a["parent"].get<std::string>() + "'");
    (*parent)["children"].push_back(a.at("object"));
  }
}

// A description may take what it does not say itself ("manager", the levels, the world...) from
// the one it inherits from, which may inherit in turn.
Json withInherited(Json desc, const std::string& path, int depth = 0) {
  if (!desc.contains("inherit")) return desc;
  if (depth > 8) throw std::runtime_error("descriptions inherit in a circle at " + path);
  const std::string basePath = (std::filesystem::path(path).parent_path() / desc["inherit"].get<std::string>()).string();
  const Json base = withInherited(readJson(basePath), basePath, depth + 1);
  for (auto& [k, v] : base.items())
    if (!desc.contains(k) && k != "inherit") desc[k] = v;
  return desc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_gameplay LEVELS.json FRAME.json OUT.json\n";
    return 2;
  }
  try {
    const Json desc = withInherited(readJson(argv[1]), argv[1]);
    Json scene = readJson(argv[2]);
    if (desc.contains("scene")) scene["name"] = desc["scene"];
    if (desc.contains("frame")) editFrame(scene, desc["frame"]);
    // A second set of edits over the first: a night description keeps its day's and adds its look.
    if (desc.contains("look")) editFrame(scene, desc["look"]);
    // Every gameplay scene offers the choice of controls on the first entry into a level.
    Json* hud = findObject(scene.at("objects"), "HUD");
    if (!hud) throw std::runtime_error("the frame has no HUD");
    (*hud)["children"].push_back(controlChoiceOverlay("HUD"));
    SceneKind kind;
    kind.loader = desc.contains("loader");
    kind.vehicleType = desc.value("vehicleType", "");
    if (desc.contains("world") && !desc.value("lit", false)) kind.lampPoses = lampPoses(desc["world"]);
    const Json& levels = desc.at("levels");
    const std::string controllerType = desc.value("controllerType", "GamaManager");
    Json layouts = Json::array(), starts = Json::array(), skyList = Json::array(), holder = Json::array();
    for (size_t i = 0; i < levels.size(); ++i) {
      holder.push_back(level(levels[i], desc.at("manager"), static_cast<int>(i), kind));
      const std::string path = "Levels/Level" + std::to_string(i + 1);
      layouts.push_back(path);
      starts.push_back(path + "/Start");
      if (desc.contains("skies")) skyList.push_back(desc["skies"].at(levels[i].value("sky", "day")));
    }
    Json levelsObject = {{"name", "Levels"}, {"children", holder}};
    if (kind.loader) {
      levelsObject["components"] = Json::array({{{"type", "LevelLoader"}, {"Levels", layouts}, {"Cars", desc["loader"].at("cars")}}});
    } else {
      bool filled = false;
      for (Json& o : scene.at("objects")) {
        if (o.value("name", "") != desc.at("controller")) continue;
        for (Json& c : o.at("components"))
          if (c.value("type", "") == controllerType) {
            c["Levels"] = layouts;
            c["postion"] = starts;
            if (controllerType == "GamaManager") c["skybox"] = skyList;
            filled = true;
          }
      }
      if (!filled)
        throw std::runtime_error("the frame has no " + controllerType + " on '" + desc.at("controller").get<std::string>() + "'");
    }
    // The world's obstacles look for the level manager when they start: the level must be shown
    // by then, so the object that shows it comes first.
    scene["objects"].push_back(levelsObject);
    if (desc.contains("world")) scene["objects"].push_back(streetWorld(desc["world"], desc.value("lit", false)));
    writeJson(argv[3], scene,
              "Generated by tools/make_gameplay from " + std::filesystem::path(argv[1]).filename().string() + " and " +
                  std::filesystem::path(argv[2]).filename().string() + " in assets/levels: edit those.");
  } catch (const std::exception& e) {
    std::cerr << "make_gameplay: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

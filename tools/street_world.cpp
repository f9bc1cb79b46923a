#include "tools/street_world.h"

#include "tools/scenery_dressing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kKerb = 0.15;  // kerb height: pavements and islands stand this high
const char* const kPaving = "#A9A69F";
const char* const kKerbStone = "#D4D1C9";
const char* const kPaint = "#EDEDED";
const char* const kYellow = "#F2C230";

struct Rect {
  double x0, z0, x1, z1;
  double cx() const { return (x0 + x1) / 2; }
  double cz() const { return (z0 + z1) / 2; }
  double w() const { return x1 - x0; }
  double l() const { return z1 - z0; }
};

Rect rectOf(const Json& f) {
  Rect r{f.at(1).get<double>(), f.at(2).get<double>(), f.at(3).get<double>(), f.at(4).get<double>()};
  if (r.x1 < r.x0) std::swap(r.x0, r.x1);
  if (r.z1 < r.z0) std::swap(r.z0, r.z1);
  return r;
}

Json object(const std::string& name, double x, double y, double z, double yaw = 0) {
  Json o = {{"name", name}, {"position", vec3(x, y, z)}};
  if (yaw != 0) o["rotation"] = vec3(0, yaw, 0);
  return o;
}

Json renderer(const JsonList& parts, bool shadows = true) {
  Json r = {{"type", "MeshRenderer"}, {"parts", parts.json()}};
  if (!shadows) r["castShadows"] = false;
  return r;
}

Json collider(double cy, double sx, double sy, double sz) {
  return {{"type", "BoxCollider"}, {"center", vec3(0, cy, 0)}, {"size", vec3(sx, sy, sz)}};
}

// A raised slab with a lighter kerb stone along its edges; its collider is the slab.
Json slab(const std::string& name, const Rect& r, const char* top) {
  Json o = object(name, r.cx(), 0, r.cz());
  constexpr double k = 0.3;
  Json parts = Json::array({part(0, 0, r.w() - 2 * k, r.l() - 2 * k, kKerb / 2, kKerb, top),
                            part(0, (r.l() - k) / 2, r.w(), k, kKerb / 2, kKerb, kKerbStone),
                            part(0, -(r.l() - k) / 2, r.w(), k, kKerb / 2, kKerb, kKerbStone),
                            part((r.w() - k) / 2, 0, k, r.l() - 2 * k, kKerb / 2, kKerb, kKerbStone),
                            part(-(r.w() - k) / 2, 0, k, r.l() - 2 * k, kKerb / 2, kKerb, kKerbStone)});
  o["components"] = Json::array({collider(kKerb / 2, r.w(), kKerb, r.l()), renderer(parts, false)});
  return o;
}

// A block of offices or flats on its pavement: floors of window bands on every face.
Json building(const std::string& name, const Rect& r, double height, const std::string& colour) {
  Json o = object(name, r.cx(), kKerb, r.cz());
  Json parts = Json::array({part(0, 0, r.w(), r.l(), height / 2, height, colour),
                            part(0, 0, r.w() + 0.3, r.l() + 0.3, height + 0.15, 0.3, "#5A5A5E")});
  for (double y = 1.6; y + 1.2 < height; y += 3.2) {
    parts.push_back(part(0, 0, r.w() + 0.04, r.l() - 0.8, y + 0.6, 1.3, "#3A4B5C"));
    parts.push_back(part(0, 0, r.w() - 0.8, r.l() + 0.04, y + 0.6, 1.3, "#3A4B5C"));
  }
  o["components"] = Json::array({collider(height / 2, r.w(), height, r.l()), renderer(parts)});
  return o;
}

// A keep-left bollard: a post that counts a hit, like a cone.
Json bollard(const std::string& name, double x, double z) {
  Json o = object(name, x, kKerb, z);
  o["components"] = Json::array(
      {collider(0.5, 0.3, 1.0, 0.3), {{"type", "CollisionItem"}},
       renderer(Json::array({{{"mesh", "Cylinder"}, {"position", vec3(0, 0.5, 0)}, {"scale", vec3(0.3, 0.5, 0.3)}, {"color", "#F4F4F4"}},
                             {{"mesh", "Cylinder"}, {"position", vec3(0, 0.82, 0)}, {"scale", vec3(0.32, 0.08, 0.32)}, {"color", "#2F6FD0"}}}))});
  return o;
}

// A kerbed island in the carriageway with a bollard at each end.
Json island(const std::string& name, const Rect& r) {
  Json o = slab(name, r, "#7D8B6A");
  const bool alongZ = r.l() >= r.w();
  const double half = (alongZ ? r.l() : r.w()) / 2 - 0.5;
  o["children"] = Json::array({bollard("BollardA", alongZ ? 0 : -half, alongZ ? -half : 0),
                               bollard("BollardB", alongZ ? 0 : half, alongZ ? half : 0)});
  return o;
}

// Painted lines are thin boxes a hair above the road.
Json paint(const std::string& name, const JsonList& parts) {
  Json o = object(name, 0, 0, 0);
  o["components"] = Json::array({renderer(parts, false)});
  return o;
}

Json line(double x, double z, double yaw, double length, double width, const std::string& colour) {
  return boxPart(x, 0.012, z, width, 0.012, length, colour, yaw);
}

// A dashed line from (x0, z0) to (x1, z1).
Json dashes(const Json& f) {
  const double x0 = f.at(1), z0 = f.at(2), x1 = f.at(3), z1 = f.at(4);
  const double dash = f.size() > 5 ? f.at(5).get<double>() : 3.0, gap = f.size() > 6 ? f.at(6).get<double>() : 3.0;
  const double len = std::hypot(x1 - x0, z1 - z0);
  const double yaw = std::atan2(x1 - x0, z1 - z0) * 180.0 / std::numbers::pi;
  Json parts = Json::array();
  for (double s = 0; s + dash <= len + 1e-6; s += dash + gap) {
    const double m = (s + dash / 2) / len;
    parts.push_back(line(x0 + (x1 - x0) * m, z0 + (z1 - z0) * m, yaw, dash, 0.15, kPaint));
  }
  return parts;
}

// A yellow box with cross stripes: kept clear (a loading bay, a bus stop's kerb).
Json hatch(const Rect& r, const std::string& colour) {
  Json parts = Json::array({line(r.cx(), r.z0 + 0.1, 90, r.w(), 0.2, colour), line(r.cx(), r.z1 - 0.1, 90, r.w(), 0.2, colour),
                            line(r.x0 + 0.1, r.cz(), 0, r.l(), 0.2, colour), line(r.x1 - 0.1, r.cz(), 0, r.l(), 0.2, colour)});
  const bool alongZ = r.l() >= r.w();
  const double span = alongZ ? r.l() : r.w();
  for (double s = 1.5; s < span - 1; s += 2.0) {
    if (alongZ) parts.push_back(line(r.cx(), r.z0 + s, 90, r.w() - 0.4, 0.12, colour));
    else parts.push_back(line(r.x0 + s, r.cz(), 0, r.l() - 0.4, 0.12, colour));
  }
  return parts;
}

// A bus shelter on the pavement, open towards the road (its local -X when yaw is 0).
Json busStop(const std::string& name, double x, double z, double yaw) {
  Json o = object(name, x, kKerb, z, yaw);
  Json parts = Json::array({boxPart(0.9, 1.2, 0, 0.06, 2.4, 4.0, "#9FC3D6"),    // glass back
                            boxPart(0, 2.5, 0, 2.0, 0.12, 4.4, "#3C4650"),      // roof
                            boxPart(0.9, 1.25, 2.1, 0.1, 2.5, 0.1, "#3C4650"),  // posts
                            boxPart(0.9, 1.25, -2.1, 0.1, 2.5, 0.1, "#3C4650"),
                            boxPart(-0.8, 1.25, 2.1, 0.1, 2.5, 0.1, "#3C4650"),
                            boxPart(-0.8, 1.25, -2.1, 0.1, 2.5, 0.1, "#3C4650"),
                            boxPart(0.6, 0.45, 0, 0.4, 0.08, 3.0, "#C8A040"),   // bench
                            boxPart(-0.9, 1.6, 2.6, 0.08, 3.2, 0.08, "#3C4650"),  // sign pole
                            boxPart(-0.9, 3.0, 2.6, 0.06, 0.5, 0.5, "#2F6FD0")});
  o["components"] = Json::array({collider(1.25, 2.0, 2.5, 4.4), renderer(parts)});
  return o;
}

// The light under a lamp post's head, shining straight down.
Json lampLight(bool on) {
  Json head = object("Light", -1.7, 6.9, 0);
  head["rotation"] = vec3(90, 0, 0);
  Json light = {{"type", "Light"}, {"lightType", "Spot"}, {"color", "#FFD9A0"}, {"intensity", 3.0},
                {"range", 16}, {"spotAngle", 110}};
  if (!on) light["enabled"] = false;
  head["components"] = Json::array({light});
  return head;
}

// A lit lamp's glow through the air: a flare at the lens and a shaft under it.
void addLampGlow(Json& children) {
  children.push_back(dressing::lampFlare(-1.7, 6.75, 0));
  children.push_back(dressing::lampShaft(-1.7, 6.95, 0));
}

// A lamp post whose head hangs over the road (its local -X); at night its light is on and its
// lens glows (the model's "Glow" follows the light).
Json lamp(const std::string& name, double x, double z, double yaw, bool lit) {
  Json o = object(name, x, kKerb, z, yaw);
  o["model"] = "models/world/lamp_post.glb";
  const std::string path = "World/" + name;
  o["components"] = Json::array({collider(3.5, 0.25, 7, 0.25),
                                 {{"type", "LampGlow"}, {"head", path + "/Light"}, {"headGlow", path + "/Glow"}}});
  o["children"] = Json::array({lampLight(lit)});
  if (lit) addLampGlow(o["children"]);
  return o;
}

// Calls at(x, z, i) for each place along a row (see row below), i from 1.
template <class F>
void alongRow(const Json& f, F&& at) {
  const std::string kind = f.at(0);
  const double x0 = f.at(1), z0 = f.at(2), x1 = f.at(3), z1 = f.at(4);
  const double spacing = kind == "Fence" ? 2.5 : f.at(5).get<double>();
  const double len = std::hypot(x1 - x0, z1 - z0);
  int i = 0;
  for (double s = 0; s <= len - (kind == "Fence" ? spacing : 0) + 1e-6; s += spacing) {
    const double t = len > 0 ? s / len : 0;
    at(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, ++i);
  }
}

// One of two broadleaf trees, picked by where it stands so a row is not all alike.
Json tree(const std::string& name, double x, double z) {
  Json o = object(name, x, kKerb, z);
  const int variant = static_cast<int>(std::abs(std::floor(x * 0.37 + z * 0.61))) % 2;
  o["model"] = "models/world/tree" + std::to_string(variant) + ".glb";
  o["rotation"] = vec3(0, std::fmod(std::abs(x * 47 + z * 29), 360.0), 0);
  o["components"] = Json::array({collider(1.2, 0.4, 2.4, 0.4)});
  return o;
}

// A placed model, solid where `size` says (a box standing on the ground), or decoration only.
// ["Model", path, x, z, yaw, (sx, sy, sz)]
Json model(const std::string& name, const Json& f) {
  Json o = object(name, f.at(2), 0, f.at(3), f.at(4));
  o["model"] = f.at(1);
  if (f.size() >= 8) o["components"] = Json::array({collider(f.at(6).get<double>() / 2, f.at(5), f.at(6), f.at(7))});
  return o;
}

// Things set out along a line from (x0, z0) to (x1, z1) every `spacing` metres:
// ["Fence" | "Trees" | "Lamps" | "Bollards", x0, z0, x1, z1, spacing, (yaw)]. Fence panels are 2.5 m.
Json row(const std::string& name, const Json& f, bool lit) {
  const std::string kind = f.at(0);
  const double heading = std::atan2(f.at(3).get<double>() - f.at(1).get<double>(), f.at(4).get<double>() - f.at(2).get<double>()) * 180.0 / std::numbers::pi;
  Json o = object(name, 0, 0, 0);
  Json children = Json::array();
  alongRow(f, [&](double x, double z, int i) {
    const std::string child = name + "_" + std::to_string(i);
    if (kind == "Fence") {
      Json p = object(child, x, 0, z, heading - 90);  // the panel runs along its local +X
      p["model"] = "models/world/fence_panel.glb";
      children.push_back(p);
    } else if (kind == "Trees") {
      children.push_back(tree(child, x, z));
    } else if (kind == "Bollards") {
      Json b = object(child, x, 0, z);
      b["model"] = "models/props/bollard.glb";
      b["components"] = Json::array({collider(0.5, 0.2, 1.0, 0.2)});
      children.push_back(b);
    } else {
      Json l = lamp(child, x, z, f.size() > 6 ? f.at(6).get<double>() : 0, lit);
      // A row's lamps sit one level down: point their glow at the right path.
      l["components"][1]["head"] = "World/" + name + "/" + child + "/Light";
      l["components"][1]["headGlow"] = "World/" + name + "/" + child + "/Glow";
      children.push_back(l);
    }
  });
  o["children"] = children;
  return o;
}

// A wall or fence segment [x, z, yaw, length, depth]: the wall prop, which counts a hit.
Json wall(const std::string& name, const Json& f) {
  Json o = object(name, f.at(1), 0, f.at(2), f.at(3));
  o["template"] = "props/Wall";
  o["scale"] = vec3(f.at(4).get<double>(), 1, f.at(5).get<double>());
  return o;
}

Json asphalt(const std::string& name, const Rect& r) {
  Json o = object(name, r.cx(), 0.004, r.cz());
  o["scale"] = vec3(r.w() / 10, 1, r.l() / 10);  // the plane is 10 m square
  o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Plane"}, {"material", "materials/asphalt.json"}, {"castShadows", false}}});
  return o;
}

}  // namespace

Json lampPoses(const Json& features) {
  Json poses = Json::array();
  for (const Json& f : features) {
    if (f.at(0) == "Lamp") poses.push_back(Json::array({f.at(1), f.at(2), f.at(3)}));
    if (f.at(0) == "Lamps") {
      const double yaw = f.size() > 6 ? f.at(6).get<double>() : 0;
      alongRow(f, [&](double x, double z, int) { poses.push_back(Json::array({round3(x), round3(z), yaw})); });
    }
  }
  return poses;
}

Json streetLightsOn(const Json& poses) {
  Json children = Json::array();
  int n = 0;
  for (const Json& p : poses) {
    Json o = object("StreetLight" + std::to_string(++n), p.at(0), kKerb, p.at(1), p.at(2));
    // The post's own lens stays dark (its glow follows its own light): a lit one just below it.
    Json lens = object("Lens", -1.7, 6.975, 0);
    lens["scale"] = vec3(0.62, 0.02, 0.28);
    lens["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", "materials/unlit.json"},
                                       {"color", "#FFE2A8"}, {"castShadows", false}}});
    o["children"] = Json::array({lampLight(true), lens});
    addLampGlow(o["children"]);
    children.push_back(o);
  }
  return {{"name", "StreetLights"}, {"children", children}};
}

Json streetWorld(const Json& features, bool lit) {
  Json children = Json::array();
  int n = 0;
  for (const Json& f : features) {
    const std::string kind = f.at(0);
    const std::string name = kind + std::to_string(++n);
    if (kind == "Asphalt") children.push_back(asphalt(name, rectOf(f)));
    else if (kind == "Pavement") children.push_back(slab(name, rectOf(f), kPaving));
    else if (kind == "Island") children.push_back(island(name, rectOf(f)));
    else if (kind == "Building") children.push_back(building(name, rectOf(f), f.at(5), f.at(6)));
    else if (kind == "Line")
      children.push_back(paint(name, Json::array({line(f.at(1), f.at(2), f.at(3), f.at(4), f.size() > 5 ? f.at(5).get<double>() : 0.15,
                                                       f.size() > 6 ? f.at(6).get<std::string>() : kPaint)})));
    else if (kind == "Dashes") children.push_back(paint(name, dashes(f)));
    else if (kind == "Hatch") children.push_back(paint(name, hatch(rectOf(f), f.size() > 5 ? f.at(5).get<std::string>() : kYellow)));
    else if (kind == "BusStop") children.push_back(busStop(name, f.at(1), f.at(2), f.at(3)));
    else if (kind == "Lamp") children.push_back(lamp(name, f.at(1), f.at(2), f.at(3), lit));
    else if (kind == "Wall") children.push_back(wall(name, f));
    else if (kind == "Tree") children.push_back(tree(name, f.at(1), f.at(2)));
    else if (kind == "Model") children.push_back(model(name, f));
    else if (kind == "Fence" || kind == "Trees" || kind == "Lamps" || kind == "Bollards") children.push_back(row(name, f, lit));
    else if (kind == "Crane") children.push_back(dressing::crane(name, f));
    else if (kind == "Turbines") children.push_back(dressing::turbines(name, f));
    else if (kind == "Clouds") children.push_back(dressing::clouds(name, f, lit));
    else if (kind == "Police") children.push_back(dressing::policeCar(name, "World/" + name, f));
    else throw std::runtime_error("unknown world feature '" + kind + "'");
  }
  return {{"name", "World"}, {"children", children}};
}

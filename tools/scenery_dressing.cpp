#include "tools/scenery_dressing.h"

#include <cmath>
#include <numbers>

namespace dressing {
namespace {

Json object(const std::string& name, double x, double y, double z, double yaw = 0) {
  Json o = {{"name", name}, {"position", vec3(x, y, z)}};
  if (yaw != 0) o["rotation"] = vec3(0, yaw, 0);
  return o;
}

constexpr double kMastTop = 30.0;  // tools/art/skyline_models.cpp: the jib sits on the mast top
constexpr double kHub[3] = {-2.2, 38.0, 0};  // the rotor's hub on the turbine's nacelle

}  // namespace

Json crane(const std::string& name, const Json& f) {
  // Decoration only: the mast stands off the streets, the jib turns high over the roofs.
  Json o = object(name, f.at(1), 0, f.at(2));
  o["model"] = "models/world/crane_tower.glb";
  Json jib = object("Jib", 0, kMastTop, 0, f.at(3));
  jib["model"] = "models/world/crane_jib.glb";
  jib["components"] = Json::array({{{"type", "CraneRotate"}, {"speed", f.at(4)}}});
  o["children"] = Json::array({jib});
  return o;
}

Json turbines(const std::string& name, const Json& f) {
  Json children = Json::array();
  int i = 0;
  for (const Json& p : f.at(1)) {
    const double x = p.at(0), z = p.at(1);
    // The rotor turns about the turbine's X axis: point it at the middle, a little off so the
    // row does not look cut out.
    const double yaw = std::atan2(-z, x) * 180.0 / std::numbers::pi + 12.0 * (i % 3 - 1);
    Json t = object(name + "_" + std::to_string(++i), x, 0, z, yaw);
    t["model"] = "models/world/wind_turbine.glb";
    Json rotor = object("Rotor", kHub[0], kHub[1], kHub[2]);
    rotor["rotation"] = vec3(37.0 * i, 0, 0);
    rotor["model"] = "models/world/wind_rotor.glb";
    rotor["components"] = Json::array({{{"type", "WindRotate"}}});
    t["children"] = Json::array({rotor});
    children.push_back(t);
  }
  return {{"name", name}, {"children", children}};
}

Json clouds(const std::string& name, const Json& f, bool night) {
  // The sky turns about its own Z axis: tip the sky object so that Z is up, and the ring back.
  Json sky = {{"name", name}, {"rotation", vec3(-90, 0, 0)},
              {"components", Json::array({{{"type", "SkyRotate"}, {"speed", f.at(1)}}})}};
  Json ring = {{"name", "Clouds"}, {"rotation", vec3(90, 0, 0)}, {"model", night ? "models/world/cloud_ring_night.glb" : "models/world/cloud_ring.glb"}};
  sky["children"] = Json::array({ring});
  return sky;
}

Json policeCar(const std::string& name, const std::string& path, const Json& f) {
  Json o = object(name, f.at(1), 0, f.at(2), f.at(3));
  o["model"] = "models/world/police_car.glb";
  o["components"] = Json::array({{{"type", "BoxCollider"}, {"center", vec3(0, 0.7, 0)}, {"size", vec3(1.8, 1.4, 4.4)}},
                                 {{"type", "RedBlue"}, {"_Red", path + "/LightBar/Red"}, {"_Blue", path + "/LightBar/Blue"}}});
  // One lamp of the bar: a lit block and its glow facing the camera.
  auto light = [](const std::string& n, double x, const char* colour) {
    Json block = object("Lamp", 0, 0, 0);
    block["scale"] = vec3(0.5, 0.12, 0.22);
    block["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", "materials/unlit.json"},
                                        {"color", colour}, {"castShadows", false}}});
    Json glow = object("Glow", 0, 0.05, 0);
    glow["scale"] = vec3(2.2, 2.2, 1);
    glow["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", "materials/lamp_flare.json"},
                                       {"color", colour}, {"castShadows", false}},
                                      {{"type", "FlareLookAt"}}});
    Json l = object(n, x, 0.09, 0);
    l["children"] = Json::array({block, glow});
    return l;
  };
  Json bar = object("LightBar", 0, 1.45, -0.2);
  bar["components"] = Json::array({{{"type", "MeshRenderer"}, {"castShadows", false},
                                    {"parts", Json::array({boxPart(0, 0.03, 0, 1.2, 0.06, 0.26, "#202428")})}}});
  bar["children"] = Json::array({light("Red", -0.3, "#FF2A1E"), light("Blue", 0.3, "#2A5CFF")});
  o["children"] = Json::array({bar});
  return o;
}

Json lampFlare(double x, double y, double z) {
  Json o = object("Flare", x, y, z);
  o["scale"] = vec3(2.2, 2.2, 2.2);
  o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"material", "materials/lamp_flare.json"}, {"castShadows", false}},
                                 {{"type", "FlareLookAt"}}});
  return o;
}

Json lampShaft(double x, double y, double z) {
  Json o = object("Shaft", x, y, z);
  o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", "meshes/light_shaft.json"}, {"material", "materials/light_shaft.json"}, {"castShadows", false}},
                                 {{"type", "ShaftVolume"}, {"multiplier", 150}}});
  return o;
}

}  // namespace dressing

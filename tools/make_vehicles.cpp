// Writes the seven vehicle templates (TEMPLATE_DIR/<Name>.json) from the tuning table below, and
// the skid mark they lay (TEMPLATE_DIR/vehicles/SkidMark.json). Edit the table, rebuild, and
// re-measure (docs/vehicles.md).
//
//   make_vehicles CABINS.json TEMPLATE_DIR
//
// CABINS.json is where each body seats its driver (written by make_art,
// tools/art/vehicle_models.cpp, with the visual models): the dashboard camera and the steering
// wheel follow it.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/scene_json.h"
#include "tools/vehicle_paints.h"

namespace {

const std::string kModels = "models/vehicles/";
const char* const kWheels[] = {"FL", "FR", "RL", "RR"};

struct Vehicle {
  std::string name;
  int mass;                 // kg
  double wheelbase, track;  // m
  double radius;            // wheel radius, m
  double w, h, l;           // the body box, m
  std::string drive;
  int torque, reverseTorque;  // engine torque forwards and in reverse
  int top, reverseTop;        // km/h
  int steer;                  // steer lock, degrees
  double slip, helper;        // slip limit, steer helper
  int downforce;
  Json omega;         // suspension natural frequency, written as given (whole numbers stay whole)
  double zeta;        // suspension damping ratio
  double mu;          // tyre friction
  bool alarm;         // reverse alarm
  double front;       // front axle ahead of the body centre, m
  double comY, comZ;  // centre of mass (on the middle line)
  double pitchMin, pitchMax;  // engine sound pitch
  bool trailer = false;
};

const std::vector<Vehicle>& vehicles() {
  static const std::vector<Vehicle> v = {
      {"Car0", 1100, 2.45,  1.45, 0.30, 1.70, 1.45, 3.90, "FrontWheelDrive",
       1000,   140,  150,   20,   39,   0.3,  0.5,  100,  10,
       0.8,    1.0,  false, 1.25, 0.45, 0.25, 0.8,  2.4},
      {"Car1", 1450, 2.75,  1.55, 0.32, 1.80, 1.45, 4.70, "RearWheelDrive",
       1600,   170,  170,   20,   40,   0.3,  0.5,  100,  9.5,
       0.8,    1.0,  false, 1.45, 0.48, 0.15, 0.75, 2.2},
      {"Car2", 2000, 2.85,  1.65, 0.38, 1.90, 1.75, 4.80, "FourWheelDrive",
       2500,   220,  160,   20,   39,   0.35, 0.45, 120,  9,
       0.75,   1.0,  false, 1.45, 0.6,  0.1,  0.7,  2.0},
      {"Bus0", 12000, 5.90, 2.10, 0.50, 2.55, 3.00, 12.0, "RearWheelDrive",
       8400,   1500,  80,   12,   37,   0.4,  0.3,  400,  8,
       0.7,    0.9,   true, 3.40, 1.0,  -0.6, 0.6,  1.5},
      {"Bus1", 14000, 6.60, 2.10, 0.52, 2.55, 3.50, 12.5, "RearWheelDrive",
       9000,   1700,  100,  12,   40,   0.4,  0.3,  400,  7.5,
       0.7,    0.9,   true, 3.40, 1.1,  -0.9, 0.6,  1.5},
      {"Truck0", 7500, 4.50, 1.90, 0.45, 2.40, 3.40, 8.00, "RearWheelDrive",
       5600,     900,  90,   12,   39,   0.4,  0.35, 300,  8.5,
       0.7,      0.9,  true, 2.70, 1.0,  -0.2, 0.6,  1.6},
      {"Truck1", 8000, 3.80, 2.00, 0.50, 2.50, 3.20, 6.00, "RearWheelDrive",
       9000,     1600, 90,   12,   39,   0.4,  0.35, 300,  8.5,
       0.7,      0.9,  true, 1.90, 1.0,  0.3,  0.6,  1.6,  true},
  };
  return v;
}

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

// Each figure of a list rounded to 3 decimals; whole numbers stay as they are.
Json rounded3(const Json& list) {
  Json out = Json::array();
  for (const Json& x : list)
    out.push_back(x.is_number_integer() ? x : Json(roundTo(x.get<double>(), 3)));
  return out;
}

// "Bus1" -> ("Bus", 1): the garage family and the vehicle's number in it.
std::pair<std::string, int> family(const Vehicle& v) {
  size_t end = v.name.find_last_not_of("0123456789") + 1;
  return {v.name.substr(0, end), std::stoi(v.name.substr(end))};
}

// Travel EasySuspension will set (m g / (p k) = g / (p w^2)) and the drop of the wheel centre
// below its mount at rest (the target position p is 0.5).
double travel(const Vehicle& v) {
  double w = v.omega.get<double>();
  return 9.81 / (0.5 * (w * w));
}

struct Point {
  double x, y, z;
};
using Wheels = std::vector<std::pair<std::string, Point>>;  // FL, FR, RL, RR

Wheels wheelPositions(const Vehicle& v) {
  double y = v.radius + travel(v) * 0.5;
  double zf = v.front, zr = v.front - v.wheelbase;
  double x = v.track / 2;
  return {{"FL", {-x, y, zf}}, {"FR", {x, y, zf}}, {"RL", {-x, y, zr}}, {"RR", {x, y, zr}}};
}

// The wheel colliders and the visual wheels at `positions`.
std::pair<Json, Json> wheelObjects(const Vehicle& v, const Wheels& positions,
                                   const std::string& wheelModel, bool skids,
                                   const std::string& prefix = "") {
  double sd = travel(v);
  Json cols = Json::array(), vis = Json::array();
  for (const auto& [w, p] : positions) {
    Json comps = Json::array(
        {{{"type", "WheelCollider"},
          {"radius", v.radius},
          {"mass", v.mass < 3000 ? 20 : 80},
          {"suspensionDistance", roundTo(sd, 3)},
          {"forwardFriction", v.mu},
          {"sidewaysFriction", v.mu},
          {"suspensionSpring", {{"spring", 35000}, {"damper", 4500}, {"targetPosition", 0.5}}}}});
    if (skids)
      comps.push_back({{"type", "SkidMarks"},
                       {"CorrespondingCollider", prefix + "WheelColliders/" + w},
                       {"skidMarkPrefab", "vehicles/SkidMark"}});
    cols.push_back({{"name", w}, {"position", {p.x, p.y, p.z}}, {"components", comps}});
    // A tyre and four rim designs ("Rim0".."Rim3", the rim sets; 0 shows at first).
    std::string side = p.x < 0 ? "_l" : "_r";
    vis.push_back({{"name", w},
                   {"position", {p.x, v.radius, p.z}},
                   {"model", kModels + wheelModel + side + ".glb"}});
  }
  return {cols, vis};
}

// The four on-board views, found by their tags by the camera switcher; off until it picks one.
const char* cameraTag(const std::string& k) {
  return k == "Dashboard" ? "Camera1"
         : k == "Top"     ? "Camera2"
         : k == "Front"   ? "Camera3"
                          : "Camera4";
}

Json cameraMount(const Vehicle& v, const std::string& k, Json pos, Json rot) {
  Json comps = Json::array({{{"type", "Camera"},
                             {"enabled", false},
                             {"fieldOfView", k != "Dashboard" ? 60 : 70},
                             {"nearClipPlane", 0.1},
                             {"farClipPlane", 400}}});
  if (k == "Orbit") {
    // Dragged round the vehicle only while the HUD's drag switch is on (DragCamera); until then
    // it looks down from behind, where the orbit starts.
    int d = v.mass >= 3000 ? 20 : 8;
    double y = pos[1].get<double>();
    comps.push_back({{"type", "CameraMove"},
                     {"distance", d},
                     {"minDistance", d * 0.5},
                     {"maxDistance", d * 1.5},
                     {"yMinLimit", 5},
                     {"yMaxLimit", 60},
                     {"xLimMin", -360},
                     {"xLimMax", 360},
                     {"newXValue", 0},
                     {"yOffset", roundTo(y, 3)}});
    pos = {0, y + d * std::sin(radians(20)), -d * std::cos(radians(20))};
    rot = {20, 0, 0};
  }
  return {{"name", k},
          {"tag", cameraTag(k)},
          {"position", rounded3(pos)},
          {"rotation", rot},
          {"components", comps}};
}

// Small triggers at the nose ("Front") and the tail ("Back"): the bay's end volumes watch them.
Json markers(const Vehicle& v, bool back) {
  double y = roundTo(v.radius + 0.1 + v.h / 2, 3);
  Json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.2, 0.2, 0.2}}};
  Json out = Json::array({{{"name", "Front"},
                           {"tag", "Front"},
                           {"position", {0, y, roundTo(v.l / 2 - 0.15, 3)}},
                           {"components", Json::array({box})}}});
  if (back)
    out.push_back({{"name", "Back"},
                   {"tag", "Back"},
                   {"position", {0, y, roundTo(-v.l / 2 + 0.15, 3)}},
                   {"components", Json::array({box})}});
  return out;
}

Json light(const std::string& name, double x, double y, double z, Json component) {
  return {{"name", name},
          {"position", {roundTo(x, 3), roundTo(y, 3), roundTo(z, 3)}},
          {"components", Json::array({std::move(component)})}};
}

// Brake lights (off until braking), reversing lights (on in reverse gear), head lights (the night
// group): spot lights along the vehicle's +Z, dipped 8 degrees onto the road. The lit lenses of
// the lamps model show while their lights are on.
Json lights(const Vehicle& v, const std::string& p) {
  double base = v.radius + 0.1;
  Json children = Json::array();
  for (auto [name, s] : {std::pair{"BrakeL", -1}, std::pair{"BrakeR", 1}})
    children.push_back(
        light(name, s * (v.w / 2 - 0.15), base + 0.45, -v.l / 2 - 0.15,
              {{"type", "Light"}, {"color", "#FF2010"}, {"intensity", 0}, {"range", 4}}));
  for (auto [name, s] : {std::pair{"ReverseL", -1}, std::pair{"ReverseR", 1}})
    children.push_back(
        light(name, s * (v.w / 2 - 0.4), base + 0.45, -v.l / 2 - 0.15,
              {{"type", "Light"}, {"color", "#F4F4FF"}, {"intensity", 0}, {"range", 5}}));
  Json head = Json::array();
  for (auto [name, s] : {std::pair{"HeadL", -1}, std::pair{"HeadR", 1}}) {
    Json h = light(name, s * (v.w / 2 - 0.2), base + 0.45, v.l / 2 + 0.1,
                   {{"type", "Light"},
                    {"lightType", "Spot"},
                    {"color", "#FFF3D6"},
                    {"intensity", 2},
                    {"range", 35},
                    {"spotAngle", 50}});
    Json placed = {{"name", h["name"]},
                   {"position", h["position"]},
                   {"rotation", {8, 0, 0}},
                   {"components", h["components"]}};
    head.push_back(placed);
  }
  children.push_back({{"name", "Head"}, {"children", head}});
  children.push_back(
      {{"name", "Lamps"},
       {"model", kModels + v.name + "_lamps.glb"},
       {"components", Json::array({{{"type", "LampGlow"},
                                    {"head", p + "Lights/Head/HeadL"},
                                    {"brake", p + "Lights/BrakeL"},
                                    {"reverse", p + "Lights/ReverseL"},
                                    {"headGlow", p + "Lights/Lamps/Head"},
                                    {"brakeGlow", p + "Lights/Lamps/Brake"},
                                    {"reverseGlow", p + "Lights/Lamps/Reverse"}}})}});
  return {{"name", "Lights"}, {"children", children}};
}

Json paths(const std::string& p, const std::string& group, const std::string& suffix = "") {
  Json out = Json::array();
  for (const char* w : kWheels) out.push_back(p + group + "/" + w + suffix);
  return out;
}

Json audioSource(const std::string& clip, bool loop) {
  return {{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}, {"loop", loop}};
}

// The vehicle's components and children; `p` is the path prefix of the drivable unit.
std::pair<Json, Json> vehicle(const Vehicle& v, const Json& cabin, const std::string& p = "") {
  double base = v.radius + 0.1;
  auto [cols, vis] =
      wheelObjects(v, wheelPositions(v), cabin.at("wheels").get<std::string>(), true, p);
  bool heavy = v.mass >= 3000;
  Json mounts = Json::array();
  // The driver's eye, looking a few degrees down through the windscreen onto the road.
  mounts.push_back(cameraMount(v, "Dashboard", cabin.at("eye"), {heavy ? 6 : 4, 0, 0}));
  mounts.push_back(cameraMount(v, "Top", {0, base + v.h + 9, -1.5}, {70, 0, 0}));
  mounts.push_back(cameraMount(v, "Front", {0, base + 0.6, v.l / 2 + 0.3}, {5, 0, 0}));
  mounts.push_back(cameraMount(v, "Orbit", {0, base + v.h / 2, 0}, {0, 0, 0}));
  std::string wheelModel =
      kModels + (heavy ? "steering_wheel_heavy.glb" : "steering_wheel_car.glb");
  Json sounds = Json::array(
      {{{"name", "Crash"}, {"components", Json::array({audioSource("sounds/crash.wav", false)})}}});
  if (v.alarm)
    sounds.push_back(
        {{"name", "ReverseAlarm"},
         {"components", Json::array({audioSource("sounds/reverse_beeper.wav", true)})}});
  Json children = Json::array({
      // "Paint" (the body colour, alone so that paint can be changed), "Body" (glass, trim,
      // lamps), "Interior", "PlateFront", "PlateRear" and, on buses, the doors.
      {{"name", "Body"}, {"model", kModels + v.name + ".glb"}},
      {{"name", "CentreOfMass"}, {"position", {0, v.comY, v.comZ}}},
      {{"name", "WheelColliders"}, {"children", cols}},
      {{"name", "Wheels"}, {"children", vis}},
      // The steering wheel, raked as in the real cab; it turns about its own column.
      {{"name", "Cabin"},
       {"children", Json::array({{{"name", "SteeringWheel"},
                                  {"position", cabin.at("steeringWheel")},
                                  {"rotation", {cabin.at("rake"), 0, 0}},
                                  {"model", wheelModel}}})}},
      lights(v, p),
      {{"name", "CameraMounts"}, {"children", mounts}},
      {{"name", "Markers"}, {"children", markers(v, !v.trailer)}},
      {{"name", "Sounds"}, {"children", sounds}},
  });
  Json car = {{"type", "CarController"},
              {"m_CarDriveType", v.drive},
              {"Wheel_Colliders", paths(p, "WheelColliders")},
              {"Wheel_Transforms", paths(p, "Wheels")},
              {"CentreOfMass", p + "CentreOfMass"},
              {"MaxSteerInput", v.steer},
              {"m_SteerHelper", v.helper},
              {"EngineTorque", v.torque},
              {"ReverseTorque", v.reverseTorque},
              {"m_Downforce", v.downforce},
              {"m_SpeedType", "KPH"},
              {"m_Topspeed", v.top},
              {"m_ReverseTopspeed", v.reverseTop},
              {"m_SlipLimit", v.slip},
              {"backLights", Json::array({p + "Lights/BrakeL", p + "Lights/BrakeR"})},
              {"reverseLights", Json::array({p + "Lights/ReverseL", p + "Lights/ReverseR"})},
              {"SteeringWheelTransform", p + "Cabin/SteeringWheel"},
              {"gearRatio", {1.0, 0.78, 0.62, 0.52, 0.45}},
              {"nightLights", p + "Lights/Head"}};
  Json audio = {{"type", "CarAudio"},
                {"EngineSound", "sounds/engine_loop.wav"},
                {"crashSound", p + "Sounds/Crash"},
                {"PitchMin", v.pitchMin},
                {"PitchMax", v.pitchMax}};
  if (v.alarm) audio["reverseAlarm"] = p + "Sounds/ReverseAlarm";
  Json collider = {{"type", "BoxCollider"},
                   {"center", {0, roundTo(base + v.h / 2, 3), 0}},
                   {"size", {v.w, v.h, v.l}}};
  if (v.trailer)  // the cab only: the trailer swings over the chassis
    collider = {{"type", "BoxCollider"},
                {"center", {0, roundTo(base + v.h / 2, 3), v.front + 1.1 - 1.3}},
                {"size", {v.w, v.h, 2.6}}};
  auto [fam, n] = family(v);
  Json rings = {{"type", "CarRings"}, {"carID", n}, {"vehicleType", fam}};
  for (int i = 0; i < 4; ++i)
    rings["rings_" + std::to_string(i)] = paths(p, "Wheels", "/Rim" + std::to_string(i));
  Json comps = Json::array({
      {{"type", "Rigidbody"},
       {"mass", v.mass},
       {"angularDrag", 0.05},
       {"interpolation", "Interpolate"}},
      collider,
      car,
      audio,
      {{"type", "EasySuspension"}, {"naturalFrequency", v.omega}, {"dampingRatio", v.zeta}},
      {{"type", "ColorLoader"},
       {"Colors", paintTable(fam)},
       {"mat", p + "Body/Paint"},
       {"CarID", std::to_string(n)},
       {"vehicleType", fam}},
      rings,
      {{"type", "PlateLoader"},
       {"target1", p + "Body/PlateFront"},
       {"target2", p + "Body/PlateRear"}},
  });
  return {comps, children};
}

// A 10 m box semi-trailer: kingpin over the tractor's rear axle, two axles at the back.
Json trailer(const Vehicle& v) {
  Vehicle tv = v;
  tv.mass = 6000;
  tv.wheelbase = 0;
  tv.front = -6.5;
  tv.omega = 8.5;
  tv.radius = 0.5;
  double w = 2.5, h = 3.0, l = 10.0;
  double base = 1.2;
  Wheels pos = wheelPositions(tv);
  Wheels positions = {{"FL", {-1.0, pos[0].second.y, -6.2}},
                      {"FR", {1.0, pos[1].second.y, -6.2}},
                      {"RL", {-1.0, pos[2].second.y, -7.5}},
                      {"RR", {1.0, pos[3].second.y, -7.5}}};
  auto [cols, vis] = wheelObjects(tv, positions, "wheel_heavy_50", false);
  double kingpinZ = (v.front - v.wheelbase) + 0.3;
  Json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.2, 0.2, 0.2}}};
  return {
      {"name", "Trailer"},
      {"tag", "Trailer"},
      {"position", {0, 0, kingpinZ}},
      {"components", Json::array({
                         {{"type", "Rigidbody"}, {"mass", 6000}, {"interpolation", "Interpolate"}},
                         {{"type", "BoxCollider"},
                          {"center", {0, base + h / 2, -l / 2 + 1.0}},
                          {"size", {w, h, l}}},
                         {{"type", "Trailer"},
                          {"Wheel_Colliders", paths("Trailer/", "WheelColliders")},
                          {"Wheel_Transforms", paths("Trailer/", "Wheels")},
                          {"centerOfMass", {0, 1.6, -4.0}}},
                         {{"type", "TrailerHitch"},
                          {"tractor", "Tractor"},
                          {"pin", {0, 1.3, 0}},
                          {"mount", {0, 1.3, kingpinZ}}},
                     })},
      {"children", Json::array({
                       {{"name", "Body"}, {"model", kModels + "Trailer.glb"}},
                       {{"name", "Lamps"},
                        {"model", kModels + "Trailer_lamps.glb"},
                        {"components", Json::array({{{"type", "LampGlow"},
                                                     {"brake", "Tractor/Lights/BrakeL"},
                                                     {"brakeGlow", "Trailer/Lamps/Brake"}}})}},
                       {{"name", "WheelColliders"}, {"children", cols}},
                       {{"name", "Wheels"}, {"children", vis}},
                       {{"name", "Markers"},
                        {"children", Json::array({{{"name", "Back"},
                                                   {"tag", "Back"},
                                                   {"position", {0, base + h / 2, -l + 1.15}},
                                                   {"components", Json::array({box})}}})}},
                   })},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_vehicles CABINS.json TEMPLATE_DIR\n";
    return 2;
  }
  try {
    Json cabins = readJson(argv[1]);
    std::filesystem::path dir = argv[2];
    for (const Vehicle& v : vehicles()) {
      const Json& cabin = cabins.at(v.name);
      Json doc;
      if (v.trailer) {
        auto [comps, children] = vehicle(v, cabin, "Tractor/");
        doc = {{"name", v.name},
               {"comment", "tractor unit (tag Player) and its trailer (tag Trailer)"},
               {"children", Json::array({{{"name", "Tractor"},
                                          {"tag", "Player"},
                                          {"components", comps},
                                          {"children", children}},
                                         trailer(v)})}};
      } else {
        auto [comps, children] = vehicle(v, cabin);
        doc = {{"name", v.name}, {"tag", "Player"}, {"components", comps}, {"children", children}};
      }
      writeJson(dir / (v.name + ".json"), doc);
    }
    // A skid mark is a trail: a dark ribbon laid on the road along the slide (SkidMarks puts it at
    // the wheel's ground contact); it stays 30 s, then fades over 10 s.
    writeJson(dir / "vehicles" / "SkidMark.json",
              {{"name", "SkidMark"},
               {"components", Json::array({{{"type", "TrailRenderer"},
                                            {"width", 0.22},
                                            {"time", 30},
                                            {"fadeTime", 10},
                                            {"minVertexDistance", 0.15},
                                            {"lift", 0.015},
                                            {"color", {0.08, 0.08, 0.08, 0.85}},
                                            {"material", "materials/trail.json"}}})}});
  } catch (const std::exception& e) {
    std::cerr << "make_vehicles: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

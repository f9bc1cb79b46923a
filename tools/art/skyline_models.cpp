#include "tools/art/skyline_models.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/art/materials.h"
#include "tools/art/model.h"
#include "tools/art/raster.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265f;

// Tower crane sizes (a small flat-top city crane): a 1.8 m square lattice mast 30 m high, a 36 m
// jib and an 11 m counter-jib with its concrete weights. The cranes stand 150-200 m off, so that
// from a driver's view the jib stays inside the band of sky above the roofs.
constexpr float kMastHeight = 30.0f, kMastHalf = 0.9f, kJib = 36.0f, kCounterJib = 11.0f;

// One face of a lattice from `a` up to `b` (two legs already drawn): a rung and a diagonal every
// `pitch` metres.
void lattice(MeshBuilder& b, int mat, vec3 a0, vec3 a1, vec3 along, float length, float pitch, float bar) {
  for (float s = 0; s + pitch <= length + 1e-3f; s += pitch) {
    beam(b, mat, a0 + along * s, a1 + along * s, bar);
    beam(b, mat, a0 + along * s, a1 + along * (s + pitch), bar);
  }
}

void craneTower(const std::string& dir) {
  Model m;
  const int steel = m.addMaterial(paint("CraneYellow", "#E8B82A", 0.5f, 0.2f));
  const int concrete = m.addMaterial(matte("Footing", "#9C978E", 0.9f));
  MeshBuilder b;
  b.box(concrete, vec3(0, 0.6f, 0), vec3(5.0f, 1.2f, 5.0f));
  const float h = kMastHalf;
  const vec3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  for (const vec3& c : corners) beam(b, steel, c + vec3(0, 1.2f, 0), c + vec3(0, kMastHeight, 0), 0.22f);
  for (int i = 0; i < 4; ++i)
    lattice(b, steel, corners[i] + vec3(0, 1.2f, 0), corners[(i + 1) % 4] + vec3(0, 1.2f, 0), vec3(0, 1, 0),
            kMastHeight - 1.2f, 4.0f, 0.09f);
  m.addNode("CraneTower", b);
  m.save(dir + "/crane_tower.glb");
}

// The slewing part, its origin on the mast top: the cab, the jib along +Z with its trolley and
// hook, the counter-jib along -Z with the weights.
void craneJib(const std::string& dir) {
  Model m;
  const int steel = m.addMaterial(paint("CraneYellow", "#E8B82A", 0.5f, 0.2f));
  const int grey = m.addMaterial(matte("Weights", "#7E7A74", 0.85f));
  MeshBuilder b;
  b.box(steel, vec3(0, 0.4f, 0), vec3(2.4f, 0.8f, 2.4f));  // slewing ring
  b.box(grey, vec3(1.6f, 1.4f, 1.2f), vec3(1.6f, 2.0f, 2.0f));  // cab
  // The jib: a triangular truss, two bottom chords and a top one, 1.6 m deep.
  const float w = 0.8f, d = 1.6f;
  const vec3 l0(-w, 0.8f, 0), r0(w, 0.8f, 0), t0(0, 0.8f + d, 0), z(0, 0, 1);
  beam(b, steel, l0, l0 + z * kJib, 0.16f);
  beam(b, steel, r0, r0 + z * kJib, 0.16f);
  beam(b, steel, t0, t0 + z * (kJib - 1), 0.14f);
  lattice(b, steel, l0, t0, z, kJib - 3, 3.0f, 0.07f);
  lattice(b, steel, r0, t0, z, kJib - 3, 3.0f, 0.07f);
  // The counter-jib: a walkway with the concrete weights at its end.
  b.box(steel, vec3(0, 0.9f, -kCounterJib / 2), vec3(2.0f, 0.25f, kCounterJib));
  b.box(grey, vec3(0, 2.0f, -kCounterJib + 2.0f), vec3(2.2f, 2.0f, 3.2f));
  // The trolley a third out and the hook on its rope.
  b.box(grey, vec3(0, 0.5f, kJib * 0.38f), vec3(1.4f, 0.5f, 1.6f));
  beam(b, grey, vec3(0, 0.3f, kJib * 0.38f), vec3(0, -12.0f, kJib * 0.38f), 0.05f);
  b.box(steel, vec3(0, -12.4f, kJib * 0.38f), vec3(0.6f, 0.8f, 0.4f));
  m.addNode("CraneJib", b);
  m.save(dir + "/crane_jib.glb");
}

// A turbine on the horizon: a 38 m tapered tower and the nacelle, which points along -X (the
// rotor sits at its -X end, see windRotor). Smaller than a real one, as the map is: at 330-350 m
// its top stays inside the view's band of sky.
constexpr float kHubHeight = 38.0f;

void windTurbine(const std::string& dir) {
  Model m;
  const int white = m.addMaterial(paint("TurbineWhite", "#E9ECEC", 0.45f));
  MeshBuilder b;
  b.lathe(white, mat4(1), {{1.3f, 0}, {0.7f, kHubHeight - 1.0f}, {0, kHubHeight - 0.9f}}, 10);
  b.box(white, vec3(0.5f, kHubHeight, 0), vec3(4.6f, 1.7f, 1.8f));
  m.addNode("WindTurbine", b);
  m.save(dir + "/wind_turbine.glb");
}

// The rotor, its origin on the hub: three 16 m blades in the YZ plane, turning about X.
void windRotor(const std::string& dir) {
  Model m;
  const int white = m.addMaterial(paint("TurbineWhite", "#E9ECEC", 0.45f));
  MeshBuilder b;
  b.lathe(white, trs(vec3(0), vec3(0, 0, 90)), {{0, -1.0f}, {0.8f, -0.6f}, {0.8f, 0.6f}, {0, 0.7f}}, 10);
  for (int k = 0; k < 3; ++k) {
    const vec3 e(float(k) * 120.0f, 0, 0);
    // Wide at the root, narrow at the tip; a slight pitch so the blade catches the light.
    b.box(white, trs(vec3(0), e) * trs(vec3(0, 3.5f, 0), vec3(0, 8, 0), vec3(0.3f, 6.0f, 1.4f)));
    b.box(white, trs(vec3(0), e) * trs(vec3(0, 11.0f, 0), vec3(0, 8, 0), vec3(0.2f, 10.0f, 0.8f)));
  }
  m.addNode("WindRotor", b);
  m.save(dir + "/wind_rotor.glb");
}

// Fair-weather cumulus low over the horizon, on a ring 390-435 m out and 34-58 m up: inside the
// gameplay cameras' 500 m reach from anywhere on the maps, and inside the band of sky a
// driver's view shows. Each cloud is a few flattened blobs; their placement is seeded, the same every run.
// By night the same clouds are grey and give no light of their own, so only the moon shows them.
void cloudRing(const std::string& dir, bool night) {
  Model m;
  Material cloud = matte("Cloud", night ? "#8C94A4" : "#F4F6F8", 1.0f);
  if (!night) cloud.emissive = vec3(0.18f, 0.19f, 0.2f);  // light scattered through: no black undersides
  const int white = m.addMaterial(cloud);
  MeshBuilder b;
  const int clouds = 12;
  for (int i = 0; i < clouds; ++i) {
    const float a = 2 * kPi * (float(i) + 0.37f * float((i * 7) % 3)) / float(clouds);
    const float r = 390.0f + 15.0f * float((i * 5) % 4);
    const vec3 c(std::cos(a) * r, 34.0f + 6.0f * float((i * 3) % 5), std::sin(a) * r);
    const float size = 16.0f + 4.0f * float((i * 11) % 4);
    const int blobs = 3 + (i % 2);
    for (int k = 0; k < blobs; ++k) {
      const float off = (float(k) - float(blobs - 1) / 2) * size * 0.9f;
      const vec3 along(-std::sin(a), 0, std::cos(a));  // along the ring
      const float s = size * (k == blobs / 2 ? 1.3f : 0.95f - 0.1f * float(k % 2));
      // Flat-bottomed and domed, as fair-weather cumulus are.
      const std::vector<vec2> prof = {{0, -0.2f * s}, {0.85f * s, -0.2f * s}, {s, 0}, {0.8f * s, 0.35f * s},
                                      {0.45f * s, 0.52f * s}, {0, 0.56f * s}};
      b.lathe(white, trs(c + along * off + vec3(0, float(k % 2) * size * 0.15f, 0), vec3(0, float(i * 23 + k * 41), 0)), prof, 8);
    }
  }
  m.addNode("Clouds", b);
  m.save(dir + (night ? "/cloud_ring_night.glb" : "/cloud_ring.glb"));
}

// A parked police saloon, 1.8 x 4.4 m and 1.41 m to the roof, where the scene puts its light bar:
// white with a dark band, three materials, so it costs three draws where a full parked car
// model costs thirty.
void policeCar(const std::string& dir) {
  Model m;
  const int white = m.addMaterial(paint("PoliceWhite", "#F2F4F6", 0.35f));
  const int dark = m.addMaterial(matte("Trim", "#1C2433", 0.6f));
  const int glass = m.addMaterial(paint("Windows", "#202A36", 0.1f));
  MeshBuilder b;
  b.box(white, vec3(0, 0.56f, 0), vec3(1.78f, 0.6f, 4.3f));          // body
  b.box(white, vec3(0, 0.9f, 1.45f), vec3(1.7f, 0.1f, 1.3f));        // bonnet
  b.box(white, vec3(0, 0.9f, -1.7f), vec3(1.7f, 0.1f, 0.9f));        // boot lid
  b.box(glass, vec3(0, 1.12f, -0.15f), vec3(1.62f, 0.46f, 2.3f));    // cabin glass
  b.box(white, vec3(0, 1.38f, -0.2f), vec3(1.5f, 0.06f, 1.9f));      // roof
  b.box(dark, vec3(0, 0.62f, 0.1f), vec3(1.8f, 0.16f, 3.4f));        // the band along the sides
  b.box(dark, vec3(0, 0.4f, 2.17f), vec3(1.8f, 0.2f, 0.12f));        // bumpers
  b.box(dark, vec3(0, 0.4f, -2.17f), vec3(1.8f, 0.2f, 0.12f));
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.35f, 1.35f}) b.cylinder(dark, trs(vec3(x, 0.33f, z), vec3(0, 0, 90), vec3(0.66f, 0.22f, 0.66f)), 12);
  m.addNode("PoliceCar", b);
  m.save(dir + "/police_car.glb");
}

// The shaft under a street lamp's head: an open cone 6.8 m tall, 0.3 m across at the lamp and
// 2.4 m at the ground, its origin at the top. v runs 1 at the lamp to 0 at the ground.
void lightShaftMesh(const std::string& dir) {
  constexpr int kSides = 12;
  constexpr float kHeight = 6.8f, kTop = 0.15f, kBottom = 1.2f;
  nlohmann::ordered_json positions = nlohmann::ordered_json::array(), normals = positions, uvs = positions,
                         indices = positions;
  auto r4 = [](float v) { return std::round(v * 10000.0f) / 10000.0f; };
  const float slope = (kBottom - kTop) / kHeight;
  for (int i = 0; i <= kSides; ++i) {
    const float a = 2 * kPi * float(i) / float(kSides);
    const float cx = std::cos(a), cz = std::sin(a);
    const vec3 n = glm::normalize(vec3(cx, slope, cz));
    for (int end = 0; end < 2; ++end) {
      const float r = end ? kBottom : kTop;
      positions.insert(positions.end(), {r4(cx * r), end ? -kHeight : 0.0f, r4(cz * r)});
      normals.insert(normals.end(), {r4(n.x), r4(n.y), r4(n.z)});
      uvs.insert(uvs.end(), {r4(float(i) / float(kSides)), end ? 0.0f : 1.0f});
    }
  }
  for (int i = 0; i < kSides; ++i) {
    const int t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    indices.insert(indices.end(), {t0, t1, b1, t0, b1, b0});
  }
  nlohmann::ordered_json doc = {{"comment", "made by tools/make_art"}, {"positions", positions},
                                {"normals", normals}, {"uvs", uvs}, {"indices", indices}};
  std::filesystem::create_directories(dir);
  std::ofstream out(dir + "/light_shaft.json");
  if (!out) throw std::runtime_error("cannot write " + dir + "/light_shaft.json");
  out << doc.dump() << "\n";
}

// The shaft's fade: bright at the lamp, gone at the ground (alpha only; the tint gives the colour).
void lightShaftTexture(const std::string& dir) {
  const int h = 64;
  Raster r(4, h);
  for (int y = 0; y < h; ++y) {
    const float t = float(y) / float(h - 1);  // 0 at the lamp
    const float a = std::pow(1.0f - t, 1.6f);
    for (int x = 0; x < 4; ++x) r.at(x, y) = vec4(1, 1, 1, a);
  }
  r.savePng(dir + "/light_shaft.png");
}

// A lamp's glow seen through the air: a bright core and a soft halo with four faint rays.
void flareTexture(const std::string& dir) {
  const int n = 64;
  Raster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const vec2 p = (vec2(float(x), float(y)) + 0.5f) / float(n) * 2.0f - 1.0f;
      const float d = glm::length(p);
      const float core = std::exp(-d * d * 40.0f), halo = std::exp(-d * d * 5.0f) * 0.45f;
      const float rays = std::exp(-std::abs(p.x * p.y) * 90.0f) * std::max(0.0f, 1.0f - d) * 0.35f;
      const float a = std::min(1.0f, core + halo + rays) * std::max(0.0f, 1.0f - d * d);
      r.at(x, y) = vec4(1.0f, 0.93f + 0.07f * core, 0.78f + 0.22f * core, a);
    }
  r.savePng(dir + "/lamp_flare.png");
}

}  // namespace

void makeSkylineModels(const std::string& modelsDir, const std::string& meshesDir, const std::string& texturesDir) {
  const std::string world = modelsDir + "/world";
  craneTower(world);
  craneJib(world);
  windTurbine(world);
  windRotor(world);
  policeCar(world);
  cloudRing(world, false);
  cloudRing(world, true);
  lightShaftMesh(meshesDir);
  lightShaftTexture(texturesDir);
  flareTexture(texturesDir);
}

}  // namespace art

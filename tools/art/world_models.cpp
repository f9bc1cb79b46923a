#include "tools/art/world_models.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tools/art/materials.h"
#include "tools/art/model.h"
#include "tools/art/png_file.h"

namespace art {
namespace {

// Sizes from the art reference: cones 0.75 high on a 0.4 base, barriers 2 m x 1 m, bollards
// 1 m, street lamps 6-8 m (car parks 5 m), trees 8-10 m, storeys 3.5 m, car-park decks 2.9 m.

void cone(const std::string& dir) {
  Model m;
  const int orange = m.addMaterial(matte("Orange", "#FF6A10", 0.55f));
  const int white = m.addMaterial(matte("Reflective", "#F4F4F4", 0.35f));
  const int base = m.addMaterial(matte("Rubber", "#202020", 0.9f));
  MeshBuilder b;
  b.box(base, vec3(0, 0.02f, 0), vec3(0.42f, 0.04f, 0.42f));
  b.lathe(orange, mat4(1), {{0.17f, 0.04f}, {0.12f, 0.3f}}, 20);
  b.lathe(white, mat4(1), {{0.12f, 0.3f}, {0.085f, 0.48f}}, 20);
  b.lathe(orange, mat4(1), {{0.085f, 0.48f}, {0.03f, 0.74f}, {0, 0.75f}}, 20);
  m.addNode("Cone", b);
  m.save(dir + "/cone.glb");
}

void barrier(const std::string& dir) {
  Model m;
  const int red = m.addMaterial(matte("Red", "#D62020", 0.5f));
  const int white = m.addMaterial(matte("White", "#F2F2F2", 0.45f));
  const int foot = m.addMaterial(matte("Foot", "#2C2E30", 0.8f));
  MeshBuilder b;
  for (float s : {-0.8f, 0.8f}) {
    b.box(foot, vec3(s, 0.05f, 0), vec3(0.14f, 0.1f, 0.4f));
    b.box(foot, vec3(s, 0.55f, 0), vec3(0.06f, 0.95f, 0.06f));
  }
  for (int i = 0; i < 6; ++i) {
    const float x = -0.9f + 0.36f * float(i) + 0.18f;
    b.box(i % 2 ? white : red, vec3(x, 0.82f, 0), vec3(0.36f, 0.3f, 0.05f));
    b.box(i % 2 ? red : white, vec3(x, 0.42f, 0), vec3(0.36f, 0.14f, 0.04f));
  }
  m.addNode("Barrier", b);
  m.save(dir + "/barrier.glb");
}

void bollard(const std::string& dir) {
  Model m;
  const int steel = m.addMaterial(paint("Steel", "#3A3E44", 0.45f, 0.6f));
  const int band = m.addMaterial(matte("Band", "#F2C230", 0.4f));
  MeshBuilder b;
  b.lathe(steel, mat4(1), {{0.09f, 0}, {0.09f, 0.78f}}, 16);
  b.lathe(band, mat4(1), {{0.092f, 0.78f}, {0.092f, 0.86f}}, 16);
  b.lathe(steel, mat4(1), {{0.09f, 0.86f}, {0.09f, 0.92f}, {0.05f, 0.97f}, {0, 0.98f}}, 16);
  m.addNode("Bollard", b);
  m.save(dir + "/bollard.glb");
}

// A concrete block 1 x 1.2 x 1 with a yellow coping, scaled where it stands (walls).
void wall(const std::string& dir) {
  Model m;
  const int concrete = m.addMaterial(matte("Concrete", "#B9B4AA", 0.85f));
  const int coping = m.addMaterial(matte("Coping", "#E8C547", 0.5f));
  MeshBuilder b;
  b.box(concrete, vec3(0, 0.59f, 0), vec3(1, 1.18f, 1));
  b.box(coping, vec3(0, 1.2f, 0), vec3(1.02f, 0.04f, 1.02f));
  m.addNode("Wall", b);
  m.save(dir + "/wall_block.glb");
}

// The roller door: a 4 m x 4.2 m leaf of ribbed slats, and its frame (two pillars, a lintel and
// the drum the leaf rolls into). The opening is 4 m x 4.2 m; the leaf never leaves the frame.
void rollerDoor(const std::string& dir) {
  Model m;
  const int slat = m.addMaterial(paint("Slats", "#5E7C96", 0.45f, 0.3f));
  const int rib = m.addMaterial(paint("Ribs", "#4A6278", 0.5f, 0.3f));
  const int stripe = m.addMaterial(matte("Stripe", "#E8C547", 0.5f));
  // The leaf hangs from its top edge (the node's origin), so rolling it up is a scale towards 0.
  MeshBuilder leaf;
  leaf.box(slat, vec3(0, -2.1f, 0), vec3(3.98f, 4.2f, 0.08f));
  for (float y = -4.0f; y < -0.05f; y += 0.2f) leaf.box(rib, vec3(0, y, 0), vec3(3.98f, 0.03f, 0.12f));
  leaf.box(stripe, vec3(0, -4.14f, 0), vec3(4.0f, 0.12f, 0.14f));
  m.addNode("Leaf", leaf);
  m.save(dir + "/door_leaf.glb");

  Model f;
  const int concrete = f.addMaterial(matte("Concrete", "#B9B4AA", 0.85f));
  const int steel = f.addMaterial(paint("Guide", "#3A3E44", 0.4f, 0.7f));
  const int hazard = f.addMaterial(matte("Hazard", "#E8C547", 0.5f));
  MeshBuilder b;
  for (float s : {-1.0f, 1.0f}) {
    b.box(concrete, vec3(s * 2.5f, 2.6f, 0), vec3(1.0f, 5.2f, 0.8f));
    b.box(steel, vec3(s * 2.03f, 2.1f, 0), vec3(0.06f, 4.2f, 0.2f));  // the leaf's guide rails
    for (float y = 0.3f; y < 2.0f; y += 0.6f) b.box(hazard, vec3(s * 2.5f, y, 0.41f), vec3(1.0f, 0.2f, 0.01f));
  }
  b.box(concrete, vec3(0, 4.8f, 0), vec3(6.0f, 1.2f, 0.8f));                               // lintel
  b.cylinder(steel, trs(vec3(0, 4.75f, -0.55f), vec3(0, 0, 90), vec3(0.55f, 4.1f, 0.55f)), 20);  // drum
  f.addNode("Frame", b);
  f.save(dir + "/door_frame.glb");
}

// A street lamp: a tapered pole, an arm over the road (-X) and the luminaire; its lit lens is a
// node of its own ("Glow") for night scenes.
void lampPost(const std::string& dir, float height) {
  Model m;
  const int pole = m.addMaterial(paint("Pole", "#4A5056", 0.5f, 0.6f));
  const int housing = m.addMaterial(paint("Housing", "#30353A", 0.4f, 0.5f));
  const int lensOff = m.addMaterial(lens("Lens", "#FFF2C0", false));
  const int lensOn = m.addMaterial(lens("LensLit", "#FFE2A8", true));
  MeshBuilder b;
  b.lathe(pole, mat4(1), {{0.16f, 0}, {0.16f, 0.5f}, {0.09f, 0.6f}, {0.06f, height}, {0, height + 0.02f}}, 12);
  beam(b, pole, vec3(0, height - 0.1f, 0), vec3(-1.5f, height + 0.1f, 0), 0.08f);
  b.box(housing, vec3(-1.7f, height + 0.08f, 0), vec3(0.7f, 0.14f, 0.32f));
  b.box(lensOff, vec3(-1.7f, height - 0.005f, 0), vec3(0.6f, 0.02f, 0.26f));
  m.addNode("Lamp", b);
  MeshBuilder g;
  g.box(lensOn, vec3(-1.7f, height - 0.012f, 0), vec3(0.61f, 0.02f, 0.27f));
  m.node(m.addNode("Glow", g)).active = false;
  m.save(dir + "/lamp_post" + (height < 6 ? "_low" : "") + ".glb");
}

// A broadleaf tree: a trunk with a few limbs and a crown of overlapping blobs.
void tree(const std::string& dir, int variant) {
  Model m;
  const int bark = m.addMaterial(matte("Bark", "#5B4030", 0.9f));
  const int leaf = m.addMaterial(matte("Leaves", variant ? "#4F7A36" : "#3F6B35", 0.85f));
  const int leaf2 = m.addMaterial(matte("LeavesLight", variant ? "#6A8F3E" : "#55803F", 0.85f));
  MeshBuilder b;
  const float h = variant ? 7.5f : 9.0f;
  b.lathe(bark, mat4(1), {{0.28f, 0}, {0.2f, 0.4f}, {0.16f, h * 0.55f}, {0, h * 0.62f}}, 10);
  beam(b, bark, vec3(0, h * 0.4f, 0), vec3(1.2f, h * 0.58f, 0.3f), 0.12f);
  beam(b, bark, vec3(0, h * 0.45f, 0), vec3(-0.9f, h * 0.62f, -0.6f), 0.11f);
  // The crown: squashed spheres round a centre, seeded so the two trees differ.
  const float cy = h * 0.68f;
  const vec3 blobs[6] = {{0, 0.6f, 0}, {1.3f, 0, 0.4f}, {-1.2f, 0.1f, 0.7f}, {0.3f, -0.2f, -1.3f}, {-0.5f, 1.4f, -0.4f}, {0.8f, 1.1f, 0.9f}};
  for (int i = 0; i < 6; ++i) {
    const float r = (variant ? 1.7f : 2.1f) * (i == 0 ? 1.25f : 1.0f);
    std::vector<vec2> prof;
    for (int k = 0; k <= 8; ++k) {
      const float a = -1.5707963f + 3.14159265f * float(k) / 8.0f;
      prof.push_back({std::cos(a) * r, std::sin(a) * r * 0.85f});
    }
    b.lathe(i % 2 ? leaf2 : leaf, trs(vec3(0, cy, 0) + blobs[i] * (variant ? 0.8f : 1.0f), vec3(0, float(i) * 37.0f, 0)), prof, 10);
  }
  m.addNode("Tree", b);
  m.save(dir + "/tree" + std::to_string(variant) + ".glb");
}

// A 2.5 m panel of welded mesh fence between two posts, 2 m high.
void fence(const std::string& dir) {
  Model m;
  const int post = m.addMaterial(paint("Post", "#2F4F3A", 0.5f, 0.5f));
  const int wire = m.addMaterial(paint("Wire", "#3E6650", 0.5f, 0.5f));
  MeshBuilder b;
  b.box(post, vec3(0, 1.0f, 0), vec3(0.08f, 2.0f, 0.08f));
  for (float y : {0.1f, 1.0f, 1.9f}) b.box(wire, vec3(1.25f, y, 0), vec3(2.5f, 0.04f, 0.03f));
  for (float x = 0.2f; x < 2.45f; x += 0.2f) b.box(wire, vec3(x, 1.0f, 0), vec3(0.012f, 1.9f, 0.012f));
  m.addNode("Fence", b);
  m.save(dir + "/fence_panel.glb");
}

// A building: storeys of a facade texture, uv in metres so a 4 m x `storey` tile repeats
// without stretching; a parapet on the roof and a darker ground floor.
void building(const std::string& dir, const std::string& name, const std::string& facadePng, std::vector<uint8_t> png,
              vec3 size, float storey) {
  Model m;
  const int img = m.addImage(facadePng, std::move(png));
  Material fm = matte("Facade", "#FFFFFF", 0.8f);
  fm.baseColorTexture = img;
  const int facade = m.addMaterial(fm);
  const int roof = m.addMaterial(matte("Roof", "#5A5A5E", 0.9f));
  const int base = m.addMaterial(matte("Plinth", "#6E6A64", 0.85f));
  MeshBuilder b;
  const float w = size.x, h = size.y, l = size.z;
  // Four walls, each a quad with uv (metres / tile).
  const vec2 tile(4.0f, storey);
  auto wallQuad = [&](vec3 a, vec3 c, float width) {
    Primitive& p = b.primitive(facade);
    const vec3 n = glm::normalize(glm::cross(vec3(0, 1, 0), c - a));
    const vec3 corners[4] = {a + vec3(0, 1.0f, 0), a + vec3(0, h, 0), c + vec3(0, h, 0), c + vec3(0, 1.0f, 0)};
    const vec2 uv[4] = {{0, 0}, {0, (h - 1.0f) / tile.y}, {width / tile.x, (h - 1.0f) / tile.y}, {width / tile.x, 0}};
    const uint32_t i0 = uint32_t(p.positions.size());
    for (int k = 0; k < 4; ++k) {
      p.positions.push_back(corners[k]);
      p.normals.push_back(n);
      p.uvs.push_back(uv[k]);
    }
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0)
      p.indices.insert(p.indices.end(), {i0, i0 + 1, i0 + 2, i0, i0 + 2, i0 + 3});
    else
      p.indices.insert(p.indices.end(), {i0, i0 + 2, i0 + 1, i0, i0 + 3, i0 + 2});
  };
  const float x = w / 2, z = l / 2;
  wallQuad(vec3(-x, 0, -z), vec3(x, 0, -z), w);
  wallQuad(vec3(x, 0, -z), vec3(x, 0, z), l);
  wallQuad(vec3(x, 0, z), vec3(-x, 0, z), w);
  wallQuad(vec3(-x, 0, z), vec3(-x, 0, -z), l);
  b.box(base, vec3(0, 0.5f, 0), vec3(w + 0.1f, 1.0f, l + 0.1f));
  b.box(roof, vec3(0, h - 0.05f, 0), vec3(w - 0.02f, 0.1f, l - 0.02f));
  for (float s : {-1.0f, 1.0f}) {
    b.box(roof, vec3(0, h + 0.4f, s * (z - 0.1f)), vec3(w, 0.8f, 0.2f));
    b.box(roof, vec3(s * (x - 0.1f), h + 0.4f, 0), vec3(0.2f, 0.8f, l));
  }
  b.box(roof, vec3(w * 0.2f, h + 1.2f, -l * 0.1f), vec3(3.0f, 2.4f, 2.5f));  // plant room
  m.addNode(name, b);
  m.save(dir + "/" + name + ".glb");
}

// A multi-storey car park: open decks on columns, parapets, a ramp, concrete throughout.
void carPark(const std::string& dir) {
  Model m;
  const int concrete = m.addMaterial(matte("Concrete", "#A8A49C", 0.85f));
  const int deck = m.addMaterial(matte("Deck", "#6C6C6E", 0.9f));
  const int paintLine = m.addMaterial(matte("Lines", "#E8E8E4", 0.6f));
  const int sign = m.addMaterial(paint("Sign", "#2F6FD0", 0.4f));
  const int signP = m.addMaterial(matte("SignLetter", "#F4F4F4", 0.4f));
  MeshBuilder b;
  const float w = 36, l = 30, storey = 2.9f;
  const int decks = 3;
  for (int d = 1; d <= decks; ++d) {
    const float y = storey * float(d);
    b.box(deck, vec3(0, y - 0.15f, 0), vec3(w, 0.3f, l));
    for (float s : {-1.0f, 1.0f}) {
      b.box(concrete, vec3(0, y + 0.5f, s * (l / 2 - 0.1f)), vec3(w, 1.0f, 0.2f));  // parapets
      b.box(concrete, vec3(s * (w / 2 - 0.1f), y + 0.5f, 0), vec3(0.2f, 1.0f, l));
    }
    for (float x = -w / 2 + 2.5f; x < w / 2 - 2; x += 2.5f)
      b.box(paintLine, vec3(x, y + 0.005f, l / 2 - 3.0f), vec3(0.12f, 0.01f, 5.0f));
  }
  for (float x = -w / 2 + 0.4f; x <= w / 2 - 0.3f; x += 7.5f)
    for (float z = -l / 2 + 0.4f; z <= l / 2 - 0.3f; z += 7.4f) b.box(concrete, vec3(x, storey * decks / 2, z), vec3(0.5f, storey * decks, 0.5f));
  // The ramp up to the first deck along the -X side, and the sign.
  beam(b, deck, vec3(-w / 2 - 2.0f, 0.15f, l / 2 - 2), vec3(-w / 2 - 2.0f, storey, -l / 2 + 6), 0.3f);
  b.box(deck, trs(vec3(-w / 2 - 2.0f, storey / 2, 0), vec3(-std::atan(storey / (l - 8)) * 57.2958f, 0, 0), vec3(3.5f, 0.3f, l - 7.5f)));
  b.box(sign, vec3(w / 2 - 4, storey * decks + 2.2f, -l / 2 + 0.5f), vec3(3.2f, 3.2f, 0.2f));
  b.box(signP, vec3(w / 2 - 4.4f, storey * decks + 2.2f, -l / 2 + 0.38f), vec3(0.4f, 2.2f, 0.02f));
  b.box(signP, vec3(w / 2 - 3.8f, storey * decks + 2.9f, -l / 2 + 0.38f), vec3(1.0f, 0.35f, 0.02f));
  b.box(signP, vec3(w / 2 - 3.8f, storey * decks + 2.2f, -l / 2 + 0.38f), vec3(1.0f, 0.35f, 0.02f));
  b.box(signP, vec3(w / 2 - 3.35f, storey * decks + 2.55f, -l / 2 + 0.38f), vec3(0.35f, 0.9f, 0.02f));
  b.box(concrete, vec3(w / 2 - 4, storey * decks + 0.3f, -l / 2 + 0.5f), vec3(0.3f, 0.6f, 0.3f));
  m.addNode("CarPark", b);
  m.save(dir + "/car_park.glb");
}

std::vector<uint8_t> readFile(const std::string& path);

}  // namespace

void makeWorldModels(const std::string& modelsDir, const std::string& texturesDir) {
  const std::string props = modelsDir + "/props", world = modelsDir + "/world";
  cone(props);
  barrier(props);
  bollard(props);
  wall(props);
  rollerDoor(props);
  fence(world);
  lampPost(world, 7.0f);
  lampPost(world, 5.0f);
  tree(world, 0);
  tree(world, 1);
  building(world, "office_block", "facade_office", readFile(texturesDir + "/facade_office.png"), vec3(24, 21, 16), 3.5f);
  building(world, "flats", "facade_brick", readFile(texturesDir + "/facade_brick.png"), vec3(20, 15, 12), 3.0f);
  building(world, "flats_tall", "facade_brick", readFile(texturesDir + "/facade_brick.png"), vec3(16, 24, 14), 3.0f);
  carPark(world);
}

namespace {
std::vector<uint8_t> readFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> out;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}
}  // namespace

}  // namespace art

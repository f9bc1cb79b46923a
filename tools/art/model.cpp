/*
 * Builds triangle meshes and writes them, with their materials, images and node tree, as one
 * binary glTF. The shape methods of MeshBuilder append vertices and triangles to one primitive per
 * material; Model collects finished meshes and nodes, and glb turns the lot into bytes for save.
 * Parts refer to each other by their index in Model's lists, so a parent has to be added before
 * its children. Geometry stays in the game's left-handed axes until glb mirrors X.
 */
#include "tools/art/model.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/art/png_file.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle with its winding fixed from the normals (front faces clockwise on screen in
// our left-handed space, as the engine's own primitives do).
void tri(Primitive& p, uint32_t a, uint32_t b, uint32_t c) {
  // Callers may pass the corners in any order as long as the normals point outward. For (0,0,0),
  // (1,0,0), (0,1,0) the cross product is (0,0,1); with normals of (0,0,-1) the dot product is
  // negative and b and c change places.
  const vec3 n = p.normals[a] + p.normals[b] + p.normals[c];
  const vec3 f = glm::cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
  if (glm::dot(f, n) < 0) std::swap(b, c);
  p.indices.insert(p.indices.end(), {a, b, c});
}

// Appends without looking for an equal vertex, so faces that meet at a corner keep their own
// normals and the edge stays sharp. The normal must not be zero, as normalizing it would give NaN.
// The index returned counts within this primitive only.
uint32_t vert(Primitive& p, vec3 pos, vec3 n, vec2 uv) {
  p.positions.push_back(pos);
  p.normals.push_back(glm::normalize(n));
  p.uvs.push_back(uv);
  return uint32_t(p.positions.size() - 1);
}

float r4(float v) { return std::round(v * 10000.0f) / 10000.0f; }  // keeps the JSON short and stable

}  // namespace

// Scale is applied first, then rotation, then translation; `e` is in degrees.
mat4 trs(vec3 t, vec3 e, vec3 s) {
  mat4 m = glm::translate(mat4(1), t) * glm::mat4_cast(euler(e));
  return glm::scale(m, s);
}

quat euler(vec3 d) {
  const vec3 r = glm::radians(d);
  // Z first, then X, then Y (the game's order): q = qy * qx * qz.
  return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) * glm::angleAxis(r.z, vec3(0, 0, 1));
}

// Finds the material's primitive or starts one, so a builder holds at most one for each material.
// Ask again rather than keep the reference across another call, since adding a primitive may move
// the others.
Primitive& MeshBuilder::primitive(int material) {
  for (auto& p : prims_)
    if (p.material == material) return p;
  prims_.push_back({});
  prims_.back().material = material;
  return prims_.back();
}

void MeshBuilder::triangle(int mat, vec3 a, vec3 b, vec3 c, vec2 ua, vec2 ub, vec2 uc) {
  Primitive& p = primitive(mat);
  const vec3 n = glm::cross(b - a, c - a);
  // The cross product is twice the area long, so this drops triangles whose area is below about
  // 5e-7, which have no usable normal. The primitive fetched above may then stay empty; glb leaves
  // such ones out.
  if (glm::dot(n, n) < 1e-12f) return;
  tri(p, vert(p, a, n, ua), vert(p, b, n, ub), vert(p, c, n, uc));
}

void MeshBuilder::quad(int mat, vec3 a, vec3 b, vec3 c, vec3 d, vec2 s) {
  Primitive& p = primitive(mat);
  // The corners go round the quad in order. Summing the normals of both halves gives one shared
  // normal, so a slightly bent quad still shades as one face. In `s`, y is the texture's extent
  // from a to b and x from a to d.
  vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
  if (glm::dot(n, n) < 1e-12f) return;
  const uint32_t i0 = vert(p, a, n, {0, 0}), i1 = vert(p, b, n, {0, s.y}), i2 = vert(p, c, n, {s.x, s.y}),
                 i3 = vert(p, d, n, {s.x, 0});
  tri(p, i0, i1, i2);
  tri(p, i0, i2, i3);
}

void MeshBuilder::box(int mat, vec3 centre, vec3 size, float uvMetres) {
  box(mat, glm::scale(glm::translate(mat4(1), centre), size), uvMetres);
}

void MeshBuilder::box(int mat, const mat4& m, float uvMetres) {
  Primitive& p = primitive(mat);
  // The box is a unit cube under `m`, so the lengths of the matrix columns are its edge lengths.
  // With uvMetres at 1.5 a 3 m edge repeats the texture twice; at 0 or less each face gets it
  // once.
  const vec3 size(glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2])));
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale. It needs
  // an invertible matrix, so no axis may be scaled to zero.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (int axis = 0; axis < 3; ++axis)
    for (int sgn = -1; sgn <= 1; sgn += 2) {
      // u and v are the two axes after the normal's, in cyclic order: for the y faces u runs along
      // z and v along x.
      vec3 n(0), u(0), v(0);
      n[axis] = float(sgn);
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      const float su = uvMetres > 0 ? size[(axis + 1) % 3] / uvMetres : 1;
      const float sv = uvMetres > 0 ? size[(axis + 2) % 3] / uvMetres : 1;
      const vec3 c = n * 0.5f;
      const vec3 corners[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                               c - u * 0.5f + v * 0.5f};
      const vec2 uvs[4] = {{0, 0}, {su, 0}, {su, sv}, {0, sv}};
      const vec3 wn = nm * n;
      uint32_t idx[4];
      for (int k = 0; k < 4; ++k) idx[k] = vert(p, vec3(m * vec4(corners[k], 1)), wn, uvs[k]);
      tri(p, idx[0], idx[1], idx[2]);
      tri(p, idx[0], idx[2], idx[3]);
    }
}

// Turns a profile of (radius, height) points round the Y axis. The points must run up the outer
// side, because the normals are taken from that direction. Each stretch of the profile has its own
// vertices, which keeps the edges between stretches hard.
void MeshBuilder::lathe(int mat, const mat4& m, const std::vector<vec2>& profile, int segments) {
  Primitive& p = primitive(mat);
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const vec2 a = profile[k], b = profile[k + 1];
    const vec2 d = b - a;
    if (glm::length(d) < 1e-6f) continue;
    const vec2 pn = glm::normalize(vec2(d.y, -d.x));  // outward in (r, y) for a profile going up
    const uint32_t base = uint32_t(p.positions.size());
    // One column more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float t = 2 * kPi * float(s) / float(segments);
      const vec3 dir(std::cos(t), 0, std::sin(t));
      for (const vec2& q : {a, b}) {
        const vec3 pos = dir * q.x + vec3(0, q.y, 0);
        const vec3 n = dir * pn.x + vec3(0, pn.y, 0);
        vert(p, vec3(m * vec4(pos, 1)), nm * n, {float(s) / float(segments), q.y});
      }
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t i = base + uint32_t(s) * 2;
      // Even indices lie on ring a, odd ones on ring b. Where a ring has shrunk to a point on the
      // axis, the triangle with two corners on it has no area and is left out.
      if (a.x > 1e-6f) tri(p, i, i + 2, i + 1);
      if (b.x > 1e-6f) tri(p, i + 1, i + 2, i + 3);
    }
  }
}

// One unit across and one unit high about the origin, closed at both ends; `m` gives it its size.
// The profile goes out along the bottom, up the side and back in, so all three normals face
// outward.
void MeshBuilder::cylinder(int mat, const mat4& m, int segments) {
  lathe(mat, m, {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, segments);
}

// The ring lies in the XY plane around Z, with `radius` measured to the middle of the tube.
void MeshBuilder::torus(int mat, const mat4& m, float radius, float tube, int segments, int sides) {
  Primitive& p = primitive(mat);
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const uint32_t base = uint32_t(p.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float u = 2 * kPi * float(i) / float(segments);
    const vec3 c(std::cos(u) * radius, std::sin(u) * radius, 0);
    const vec3 out = glm::normalize(c);
    for (int j = 0; j <= sides; ++j) {
      const float v = 2 * kPi * float(j) / float(sides);
      const vec3 n = out * std::cos(v) + vec3(0, 0, std::sin(v));
      vert(p, vec3(m * vec4(c + n * tube, 1)), nm * n, {float(i) / float(segments), float(j) / float(sides)});
    }
  }
  // Each step round the ring holds sides + 1 vertices, the last repeating the first for the
  // texture seam, so a + row is the same point of the tube one step further on.
  const uint32_t row = uint32_t(sides + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      const uint32_t a = base + uint32_t(i) * row + uint32_t(j), b = a + row;
      tri(p, a, b, b + 1);
      tri(p, a, b + 1, a + 1);
    }
}

void MeshBuilder::loft(const std::vector<std::vector<vec3>>& sections, int capMaterial,
                       const std::function<int(int, int)>& faceMaterial) {
  if (sections.size() < 2) return;
  // The first section's point count is used for all, so every section needs at least that many
  // points, with matching points at the same index. Each section is closed from its last point
  // back to the first.
  const size_t n = sections[0].size();
  auto centroid = [](const std::vector<vec3>& s) {
    vec3 c(0);
    for (const vec3& v : s) c += v;
    return c / float(s.size());
  };
  for (size_t s = 0; s + 1 < sections.size(); ++s) {
    const vec3 mid = (centroid(sections[s]) + centroid(sections[s + 1])) * 0.5f;
    for (size_t e = 0; e < n; ++e) {
      // The material is chosen for each face by section and edge; a negative answer leaves an
      // opening there, for instance for a window.
      const int mat = faceMaterial(int(s), int(e));
      if (mat < 0) continue;
      const vec3 a = sections[s][e], b = sections[s][(e + 1) % n], c = sections[s + 1][(e + 1) % n],
                 d = sections[s + 1][e];
      vec3 nrm = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
      if (glm::dot(nrm, nrm) < 1e-12f) continue;
      // Outward is taken as away from the middle between the two sections, so the direction in
      // which the points go round does not matter.
      if (glm::dot(nrm, (a + b + c + d) * 0.25f - mid) < 0) nrm = -nrm;
      Primitive& p = primitive(mat);
      // Texture coordinates are lengths in model units, so a texture keeps its scale on long and
      // short faces alike.
      const float len = glm::length(b - a), dep = glm::length(d - a);
      const uint32_t i0 = vert(p, a, nrm, {0, 0}), i1 = vert(p, b, nrm, {len, 0}), i2 = vert(p, c, nrm, {len, dep}),
                     i3 = vert(p, d, nrm, {0, dep});
      tri(p, i0, i1, i2);
      tri(p, i0, i2, i3);
    }
  }
  if (capMaterial < 0) return;
  // Each end is closed with a fan around its centroid. The normal points away from the
  // neighbouring section, so the two centroids must not coincide.
  for (size_t end : {size_t(0), sections.size() - 1}) {
    const std::vector<vec3>& sec = sections[end];
    const vec3 c = centroid(sec);
    const vec3 out = glm::normalize(c - centroid(sections[end == 0 ? 1 : end - 1]));
    Primitive& p = primitive(capMaterial);
    const uint32_t ci = vert(p, c, out, {0.5f, 0.5f});
    for (size_t e = 0; e < n; ++e) {
      const uint32_t a = vert(p, sec[e], out, {0, 0}), b = vert(p, sec[(e + 1) % n], out, {1, 0});
      tri(p, ci, a, b);
    }
  }
}

// Moves the material's primitive into a builder of its own, under the same material number, and
// removes it here; without a match the result is empty. The loop has to stop after the erase,
// which invalidates the iterator.
MeshBuilder MeshBuilder::take(int material) {
  MeshBuilder out;
  for (auto it = prims_.begin(); it != prims_.end(); ++it)
    if (it->material == material) {
      out.prims_.push_back(std::move(*it));
      prims_.erase(it);
      break;
    }
  return out;
}

void MeshBuilder::append(const MeshBuilder& other, const mat4& m) {
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring matrix, such as a scale of (-1, 1, 1), has a negative determinant and reverses the
  // winding. The triangles are copied without passing through tri, so the swap below has to
  // restore it.
  const bool flip = glm::determinant(glm::mat3(m)) < 0;
  for (const Primitive& src : other.prims_) {
    Primitive& p = primitive(src.material);
    // The source's indices start at 0, so they are shifted past the vertices already in this
    // primitive.
    const uint32_t base = uint32_t(p.positions.size());
    for (size_t i = 0; i < src.positions.size(); ++i) {
      p.positions.push_back(vec3(m * vec4(src.positions[i], 1)));
      p.normals.push_back(glm::normalize(nm * src.normals[i]));
      p.uvs.push_back(src.uvs[i]);
    }
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
      uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
      if (flip) std::swap(b, c);
      p.indices.insert(p.indices.end(), {a, b, c});
    }
  }
}

void beam(MeshBuilder& b, int mat, vec3 a, vec3 c, float t) {
  const vec3 d = c - a;
  const float len = glm::length(d);
  if (len < 1e-5f) return;
  const vec3 f = d / len;
  // Within about 8 degrees of vertical the usual up vector is too close to the beam's direction
  // for a dependable cross product, so X takes its place.
  const vec3 up = std::abs(f.y) < 0.99f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  const vec3 r = glm::normalize(glm::cross(up, f)), u = glm::cross(f, r);
  // The matrix columns are the box's edges: `t` across in both directions and the full length
  // along its local z, centred between the two ends.
  b.box(mat, mat4(vec4(r * t, 0), vec4(u * t, 0), vec4(f * len, 0), vec4((a + c) * 0.5f, 1)));
}

int Model::addMaterial(const Material& m) {
  materials_.push_back(m);
  return int(materials_.size() - 1);
}

// glb writes one texture for each image in the same order, so the number returned here also serves
// as a material's baseColorTexture.
int Model::addImage(const std::string& name, std::vector<uint8_t> png) {
  images_.push_back({name, std::move(png)});
  return int(images_.size() - 1);
}

int Model::addMesh(const std::string& name, const MeshBuilder& b) {
  meshes_.emplace_back(name, b.primitives());
  return int(meshes_.size() - 1);
}

// A negative parent makes a root. Any other value indexes the node list unchecked, so it must come
// from an earlier addNode. The translation is relative to the parent.
int Model::addNode(const std::string& name, int parent, vec3 t) {
  Node n;
  n.name = name;
  n.translation = t;
  nodes_.push_back(n);
  const int i = int(nodes_.size() - 1);
  if (parent < 0) roots_.push_back(i);
  else nodes_[size_t(parent)].children.push_back(i);
  return i;
}

int Model::addNode(const std::string& name, const MeshBuilder& b, int parent, vec3 t) {
  const int i = addNode(name, parent, t);
  // An empty builder gives a plain node without a mesh, still usable as a pivot or a group.
  if (!b.empty()) nodes_[size_t(i)].mesh = addMesh(name, b);
  return i;
}

// Views append their bytes to `bin` as they are made, and the JSON refers to them by offset, so
// the document is put together only after all meshes and images have been written.
std::vector<uint8_t> Model::glb() const {
  using Json = nlohmann::ordered_json;
  std::vector<uint8_t> bin;
  Json views = Json::array(), accessors = Json::array();
  auto align = [&bin] {
    while (bin.size() % 4) bin.push_back(0);
  };
  auto view = [&](const void* data, size_t bytes, int target) {
    // Every view starts on a multiple of four, as its 4-byte floats and indices need: three 16-bit
    // indices take 6 bytes, and the next view starts at 8.
    align();
    const size_t off = bin.size();
    bin.resize(off + bytes);
    std::memcpy(bin.data() + off, data, bytes);
    Json v = {{"buffer", 0}, {"byteOffset", off}, {"byteLength", bytes}};
    if (target) v["target"] = target;
    views.push_back(v);
    return int(views.size() - 1);
  };
  auto accessor = [&](int viewIndex, int componentType, size_t count, const char* type) {
    accessors.push_back({{"bufferView", viewIndex}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return int(accessors.size() - 1);
  };

  Json meshes = Json::array();
  for (const auto& [name, prims] : meshes_) {
    Json jp = Json::array();
    for (const Primitive& p : prims) {
      if (p.indices.empty()) continue;
      // Mirror X into glTF's right-handed axes; the index order stays (the mirror flips winding).
      std::vector<float> pos, nrm, uv;
      vec3 lo(1e30f), hi(-1e30f);
      for (size_t i = 0; i < p.positions.size(); ++i) {
        const vec3 q(-r4(p.positions[i].x), r4(p.positions[i].y), r4(p.positions[i].z));
        // The bounds are taken from the rounded, mirrored positions, so they agree with the values
        // stored; glTF requires them for positions.
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        pos.insert(pos.end(), {q.x, q.y, q.z});
        nrm.insert(nrm.end(), {-p.normals[i].x, p.normals[i].y, p.normals[i].z});
        uv.insert(uv.end(), {p.uvs[i].x, 1.0f - p.uvs[i].y});  // glTF uv (0, 0) is the image's top-left
      }
      const int pa = accessor(view(pos.data(), pos.size() * 4, 34962), 5126, p.positions.size(), "VEC3");
      accessors[size_t(pa)]["min"] = {lo.x, lo.y, lo.z};
      accessors[size_t(pa)]["max"] = {hi.x, hi.y, hi.z};
      const int na = accessor(view(nrm.data(), nrm.size() * 4, 34962), 5126, p.positions.size(), "VEC3");
      const int ta = accessor(view(uv.data(), uv.size() * 4, 34962), 5126, p.positions.size(), "VEC2");
      int ia;
      // Below 65536 vertices the highest index is 65534 at most, so it fits in 16 bits and the
      // index data takes half the space.
      if (p.positions.size() < 65536) {
        std::vector<uint16_t> idx(p.indices.begin(), p.indices.end());
        ia = accessor(view(idx.data(), idx.size() * 2, 34963), 5123, idx.size(), "SCALAR");
      } else {
        ia = accessor(view(p.indices.data(), p.indices.size() * 4, 34963), 5125, p.indices.size(), "SCALAR");
      }
      jp.push_back({{"attributes", {{"POSITION", pa}, {"NORMAL", na}, {"TEXCOORD_0", ta}}},
                    {"indices", ia}, {"material", p.material}});
    }
    meshes.push_back({{"name", name}, {"primitives", jp}});
  }

  Json images = Json::array(), textures = Json::array();
  for (const Image& im : images_) {
    images.push_back({{"name", im.name}, {"bufferView", view(im.png.data(), im.png.size(), 0)}, {"mimeType", "image/png"}});
    textures.push_back({{"sampler", 0}, {"source", images.size() - 1}});
  }

  Json mats = Json::array();
  for (const Material& m : materials_) {
    Json pbr = {{"baseColorFactor", {r4(m.baseColor.x), r4(m.baseColor.y), r4(m.baseColor.z), r4(m.baseColor.w)}},
                {"metallicFactor", r4(m.metallic)}, {"roughnessFactor", r4(m.roughness)}};
    if (m.baseColorTexture >= 0) pbr["baseColorTexture"] = {{"index", m.baseColorTexture}};
    Json jm = {{"name", m.name}, {"pbrMetallicRoughness", pbr}};
    if (m.emissive != vec3(0)) jm["emissiveFactor"] = {r4(m.emissive.x), r4(m.emissive.y), r4(m.emissive.z)};
    if (m.blend) jm["alphaMode"] = "BLEND";
    if (m.doubleSided) jm["doubleSided"] = true;
    mats.push_back(jm);
  }

  Json nodes = Json::array();
  for (const Node& n : nodes_) {
    Json jn = {{"name", n.name}};
    if (n.translation != vec3(0)) jn["translation"] = {-r4(n.translation.x), r4(n.translation.y), r4(n.translation.z)};
    // Mirroring X keeps a turn about X and reverses those about Y and Z, so y and z change sign:
    // (0, 0.7071, 0, 0.7071) becomes (0, -0.7071, 0, 0.7071). This must stay in step with the
    // mirrored positions and translations.
    if (n.rotation != quat(1, 0, 0, 0))
      jn["rotation"] = {r4(n.rotation.x), -r4(n.rotation.y), -r4(n.rotation.z), r4(n.rotation.w)};
    if (n.scale != vec3(1)) jn["scale"] = {r4(n.scale.x), r4(n.scale.y), r4(n.scale.z)};
    if (n.mesh >= 0) jn["mesh"] = n.mesh;
    if (!n.children.empty()) jn["children"] = n.children;
    // glTF has no field of its own for this, so it goes into the extras, and only when the node is
    // inactive.
    if (!n.active) jn["extras"] = {{"active", false}};
    nodes.push_back(jn);
  }
  // Pads the end of the binary chunk to a multiple of four. It has to happen before the buffer's
  // length is written into the document.
  align();

  Json doc = {{"asset", {{"version", "2.0"}, {"generator", "Baypark tools/make_art"}}},
              {"scene", 0}, {"scenes", {{{"nodes", roots_}}}}, {"nodes", nodes}};
  if (!meshes.empty()) doc["meshes"] = meshes;
  if (!mats.empty()) doc["materials"] = mats;
  if (!images.empty()) {
    doc["samplers"] = {{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}}};
    doc["images"] = images;
    doc["textures"] = textures;
  }
  doc["accessors"] = accessors;
  doc["bufferViews"] = views;
  doc["buffers"] = {{{"byteLength", bin.size()}}};

  std::string json = doc.dump();
  while (json.size() % 4) json.push_back(' ');
  std::vector<uint8_t> out;
  // Writes the lowest byte first whatever the machine's byte order, as the format demands.
  auto put = [&out](uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(v >> s));
  };
  put(0x46546C67);  // "glTF"
  put(2);
  // The total counts the 12-byte header and an 8-byte header for each chunk: 400 bytes of JSON and
  // 1000 of data give 1428. Both sizes must already include their padding.
  put(uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  put(uint32_t(json.size()));
  put(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  put(uint32_t(bin.size()));
  put(0x004E4942);  // "BIN\0"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

void Model::save(const std::string& path) const { writeFile(path, glb()); }

}  // namespace art

/*
 * Builds the stock shapes, reads meshes from JSON files and merges one mesh into another. The
 * shape functions feed vertices and triangles to a Builder, which sets the winding from the
 * normals and computes the bounds at the end. The asset loader tries a built-in name first, then a
 * file, and falls back to a box marked as fallback, with the reason logged. Vertex data lies in
 * parallel lists, so entry i of positions, normals and uvs belongs to one vertex.
 */
#include "engine/render/mesh.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace bp {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr size_t kMaxMeshFileBytes = 32 * 1024 * 1024;
constexpr size_t kMaxMeshVertices = 1 << 20;

struct Builder {
  Mesh m;
  uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  // Front faces wind clockwise as the viewer sees them (left-handed space): the winding is fixed
  // here from the vertex normals so that the generators need not care.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    const Vec3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Only the sign matters, so the summed normals need no normalising. For corners 0, 1, 2 of
    // primitives::quad() the cross product is (0, 0, 1) against normals of (0, 0, -1), so the
    // triangle is stored as 0, 2, 1.
    if (glm::dot(f, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {  // corners in order round the face
    const uint32_t a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}), c = vertex(p2, n, {1, 1}),
                   d = vertex(p3, n, {0, 1});
    tri(a, b, c);
    tri(a, c, d);
  }
  Mesh done(const char* name) {
    m.name = name;
    m.recalculateBounds();
    return std::move(m);
  }
};

// `group` is the number of values per item. An empty array passes, so a caller that needs data
// must test for it.
bool floatsOf(const nlohmann::json& j, size_t group, std::vector<float>& out) {
  if (!j.is_array() || j.size() % group != 0) return false;
  for (auto& v : j) {
    if (!v.is_number()) return false;
    out.push_back(v.get<float>());
  }
  return true;
}

std::shared_ptr<Mesh> readMeshFile(const std::string& name, Assets& assets, std::string& error) {
  auto text = assets.readText(name, kMaxMeshFileBytes, &error);
  if (!text) return nullptr;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = name + ": not a JSON object";
    return nullptr;
  }
  std::vector<float> pos, nor, uv;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  if (!floatsOf(doc.value("positions", nlohmann::json::array()), 3, pos) || pos.empty() ||
      pos.size() / 3 > kMaxMeshVertices) {
    error = name + ": positions must be a non-empty list of x, y, z numbers";
    return nullptr;
  }
  const size_t n = pos.size() / 3;
  // A list that is present must match in full, so an empty `nor` below means the file has none and
  // each vertex gets an upward normal.
  if (doc.contains("normals") && (!floatsOf(doc["normals"], 3, nor) || nor.size() != pos.size())) {
    error = name + ": normals must match the positions";
    return nullptr;
  }
  if (doc.contains("uvs") && (!floatsOf(doc["uvs"], 2, uv) || uv.size() / 2 != n)) {
    error = name + ": uvs must match the positions";
    return nullptr;
  }
  for (size_t i = 0; i < n; ++i) {
    mesh->positions.emplace_back(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
    mesh->normals.push_back(nor.empty() ? Vec3(0, 1, 0) : Vec3(nor[3 * i], nor[3 * i + 1], nor[3 * i + 2]));
    mesh->uvs.push_back(uv.empty() ? Vec2(0, 0) : Vec2(uv[2 * i], uv[2 * i + 1]));
  }
  const auto& idx = doc.value("indices", nlohmann::json::array());
  if (!idx.is_array() || idx.size() % 3 != 0 || idx.empty()) {
    error = name + ": indices must be a non-empty list of triangles";
    return nullptr;
  }
  for (auto& v : idx) {
    // Negative and fractional numbers are not unsigned and fail here. Comparing as 64 bits keeps
    // 4294967296 from wrapping to 0 and passing.
    if (!v.is_number_unsigned() || v.get<uint64_t>() >= n) {
      error = name + ": index out of range: " + v.dump();
      return nullptr;
    }
    mesh->indices.push_back(v.get<uint32_t>());
  }
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace

void Mesh::recalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  bounds.min = bounds.max = positions[0];
  for (auto& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

// Adds `other`, moved by m, behind the vertices already here. `other` must not be this mesh, since
// the loops read its lists while these grow. Only colors is filled up below, so normals and uvs
// must already have one entry per position.
void Mesh::append(const Mesh& other, const Mat4& m, const Color& tint) {
  const auto base = static_cast<uint32_t>(positions.size());
  if (colors.size() < positions.size()) colors.resize(positions.size(), Color::white());
  // The inverse transpose keeps normals perpendicular under uneven scale: for scale (2, 1, 1) a
  // normal along (1, 1, 0) becomes one along (0.5, 1, 0). m must be invertible, so no axis may be
  // scaled to zero.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(m * Vec4(other.positions[i], 1)));
    normals.push_back(glm::normalize(nm * (i < other.normals.size() ? other.normals[i] : Vec3(0, 1, 0))));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0, 0));
    const Color c = i < other.colors.size() ? other.colors[i] : Color::white();
    colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    // With 4 vertices already here, index 0 of `other` becomes 4. A mirroring m, such as scale
    // (-1, 1, 1), turns the winding round, so the last two corners are swapped to restore it.
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  recalculateBounds();
  ++version;
}

namespace primitives {

Mesh box() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      // Each face has four vertices of its own, 24 in all, so that edges stay sharp. For axis 0
      // the face spans y and z.
      Vec3 n(0), u(0), v(0);
      n[axis] = s;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      const Vec3 c = n * 0.5f;
      b.quad(c - 0.5f * u - 0.5f * v, c + 0.5f * u - 0.5f * v, c + 0.5f * u + 0.5f * v,
             c - 0.5f * u + 0.5f * v, n);
    }
  return b.done("Box");
}

// Radius 0.5, height 1. Rim points are doubled, with outward normals for the side and vertical
// ones for the caps: 2 + 8 * segments vertices in all.
Mesh cylinder(int segments) {
  Builder b;
  const uint32_t top = b.vertex({0, 0.5f, 0}, {0, 1, 0}, {0.5f, 0.5f});
  const uint32_t bottom = b.vertex({0, -0.5f, 0}, {0, -1, 0}, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const float u0 = float(i) / segments, u1 = float(i + 1) / segments;
    const uint32_t s0 = b.vertex(d0 * 0.5f + Vec3(0, -0.5f, 0), d0, {u0, 0});
    const uint32_t s1 = b.vertex(d1 * 0.5f + Vec3(0, -0.5f, 0), d1, {u1, 0});
    const uint32_t s2 = b.vertex(d1 * 0.5f + Vec3(0, 0.5f, 0), d1, {u1, 1});
    const uint32_t s3 = b.vertex(d0 * 0.5f + Vec3(0, 0.5f, 0), d0, {u0, 1});
    b.tri(s0, s1, s2);
    b.tri(s0, s2, s3);
    const Vec2 c0 = Vec2(d0.x, d0.z) * 0.5f + 0.5f, c1 = Vec2(d1.x, d1.z) * 0.5f + 0.5f;
    b.tri(top, b.vertex(d0 * 0.5f + Vec3(0, 0.5f, 0), {0, 1, 0}, c0), b.vertex(d1 * 0.5f + Vec3(0, 0.5f, 0), {0, 1, 0}, c1));
    b.tri(bottom, b.vertex(d0 * 0.5f + Vec3(0, -0.5f, 0), {0, -1, 0}, c0), b.vertex(d1 * 0.5f + Vec3(0, -0.5f, 0), {0, -1, 0}, c1));
  }
  return b.done("Cylinder");
}

Mesh sphere(int segments, int rings) {
  Builder b;
  // The first and last columns share positions but have u = 0 and u = 1, so the texture does not
  // run backwards across the seam.
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float th = kPi * r / rings, ph = 2 * kPi * s / segments;
      const Vec3 n(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
      b.vertex(n * 0.5f, n, {float(s) / segments, 1.0f - float(r) / rings});
    }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = r * row + s, c = a + row;
      // At a pole a whole row has one position, so one triangle of each cell there would have no
      // area and is left out: 8 segments and 4 rings give 48 triangles.
      if (r > 0) b.tri(a, a + 1, c + 1);
      if (r < rings - 1) b.tri(a, c + 1, c);
    }
  return b.done("Sphere");
}

Mesh plane(int cells) {
  Builder b;
  const float step = 10.0f / cells;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.vertex({-5 + x * step, 0, -5 + z * step}, {0, 1, 0}, {float(x) / cells, float(z) / cells});
  const uint32_t row = static_cast<uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // With 10 cells a row has 11 vertices; the cell at x = 2, z = 1 has a = 13 and triangles 13,
      // 14, 25 and 13, 25, 24 before tri sets their winding.
      const uint32_t a = z * row + x;
      b.tri(a, a + 1, a + row + 1);
      b.tri(a, a + row + 1, a + row);
    }
  return b.done("Plane");
}

Mesh quad() {
  Builder b;
  b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return b.done("Quad");
}

Mesh ramp() {
  Builder b;
  const float h = 0.5f;
  // Slope from the low front edge (z = -0.5) up to the high back edge (z = +0.5).
  const Vec3 slopeN = glm::normalize(Vec3(0, 1, -1));
  // No front face is needed, as the slope starts at the bottom front edge.
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slopeN);
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  for (float s : {-h, h}) {
    const Vec3 n(s > 0 ? 1.0f : -1.0f, 0, 0);
    const uint32_t a = b.vertex({s, -h, -h}, n, {0, 0}), c = b.vertex({s, -h, h}, n, {1, 0}),
                   d = b.vertex({s, h, h}, n, {1, 1});
    b.tri(a, c, d);
  }
  return b.done("Ramp");
}

}  // namespace primitives

std::shared_ptr<Mesh> builtInMesh(const std::string& name) {
  // The lambdas call with the default arguments, which a plain function pointer would lose.
  static const std::pair<const char*, Mesh (*)()> kBuiltIns[] = {
      {"Box", [] { return primitives::box(); }},       {"Cylinder", [] { return primitives::cylinder(); }},
      {"Sphere", [] { return primitives::sphere(); }}, {"Plane", [] { return primitives::plane(); }},
      {"Quad", [] { return primitives::quad(); }},     {"Ramp", [] { return primitives::ramp(); }}};
  for (auto& [n, make] : kBuiltIns)
    if (name == n) return std::make_shared<Mesh>(make());
  return nullptr;
}

void registerMeshAssets(Assets& assets) {
  assets.setLoader<Mesh>([](const std::string& name, Assets& a, std::string&) {
    if (auto m = builtInMesh(name)) return m;
    std::string error;
    if (auto m = readMeshFile(name, a, error)) return m;
    a.log().write("mesh '" + name + "' cannot be loaded (" + error + "); drawing a magenta box");
    auto m = std::make_shared<Mesh>(primitives::box());
    m->name = name;
    m->fallback = true;
    return m;
  });
}

}  // namespace bp

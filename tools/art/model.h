#pragma once
// Models for the asset generators: meshes built from simple solids (boxes, turned profiles,
// lofted sections, tori) in the game's own axes (left-handed: X right, Y up, Z forward; front
// faces clockwise), grouped by material into primitives, hung on named nodes, and written as
// binary glTF 2.0. The writer mirrors X on the way out, so the file is proper glTF (right-handed,
// +Z forward, counter-clockwise fronts) and a loader's X mirror brings it back unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace art {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Material {
  std::string name;
  vec4 baseColor{1, 1, 1, 1};  // linear
  float metallic = 0;
  float roughness = 0.8f;
  vec3 emissive{0, 0, 0};
  bool blend = false;  // see-through (glass)
  bool doubleSided = false;
  int baseColorTexture = -1;  // index into Model::images
};

struct Primitive {
  int material = 0;
  std::vector<vec3> positions, normals;
  std::vector<vec2> uvs;
  std::vector<uint32_t> indices;
};

// A mesh under construction: solids are added with a transform, each into the primitive of its
// material.
class MeshBuilder {
 public:
  Primitive& primitive(int material);
  const std::vector<Primitive>& primitives() const { return prims_; }
  bool empty() const { return prims_.empty(); }

  // One flat triangle / quad (corners clockwise seen from the front), with its own normal.
  void triangle(int mat, vec3 a, vec3 b, vec3 c, vec2 ua = {0, 0}, vec2 ub = {0, 1}, vec2 uc = {1, 1});
  void quad(int mat, vec3 a, vec3 b, vec3 c, vec3 d, vec2 uvScale = {1, 1});
  // A unit cube (centred, 1 m) under `m`; uv per face scaled by the face's size in metres / uvMetres
  // (0 = each face 0..1).
  void box(int mat, const mat4& m, float uvMetres = 0);
  void box(int mat, vec3 centre, vec3 size, float uvMetres = 0);
  // A solid turned about the local Y axis: profile points (radius, y) from bottom to top, smooth
  // around, creased between profile segments; closed ends where a radius is 0.
  void lathe(int mat, const mat4& m, const std::vector<vec2>& profile, int segments);
  // A cylinder of radius 0.5 and height 1 along Y (capped), under `m`.
  void cylinder(int mat, const mat4& m, int segments = 16);
  // A ring of tube radius `tube` round a circle of radius `radius` in the XY plane (steering wheels).
  void torus(int mat, const mat4& m, float radius, float tube, int segments = 24, int sides = 8);
  // A closed solid through cross-sections: each section is a closed loop of points (clockwise
  // seen from the -Z end, the same count in every section); `faceMaterial(span, edge)` picks each
  // quad's material, or -1 to leave a hole. The two ends are capped (fan) with `capMaterial`.
  void loft(const std::vector<std::vector<vec3>>& sections, int capMaterial,
            const std::function<int(int span, int edge)>& faceMaterial);
  // Moves the primitive of `material` out into a builder of its own.
  MeshBuilder take(int material);
  // Appends another builder's primitives under `m`.
  void append(const MeshBuilder& other, const mat4& m);

 private:
  std::vector<Primitive> prims_;
};

struct Node {
  std::string name;
  vec3 translation{0, 0, 0};
  quat rotation{1, 0, 0, 0};
  vec3 scale{1, 1, 1};
  int mesh = -1;
  std::vector<int> children;
  bool active = true;  // written as extras.active = false when off
};

struct Image {
  std::string name;
  std::vector<uint8_t> png;
};

class Model {
 public:
  int addMaterial(const Material& m);
  int addImage(const std::string& name, std::vector<uint8_t> png);
  int addMesh(const std::string& name, const MeshBuilder& b);
  // A node under `parent` (-1: a root), optionally with a mesh built from `b`.
  int addNode(const std::string& name, int parent = -1, vec3 translation = vec3(0));
  int addNode(const std::string& name, const MeshBuilder& b, int parent = -1, vec3 translation = vec3(0));
  Node& node(int i) { return nodes_[size_t(i)]; }
  int materialCount() const { return int(materials_.size()); }

  std::vector<uint8_t> glb() const;
  void save(const std::string& path) const;

 private:
  std::vector<Material> materials_;
  std::vector<Image> images_;
  std::vector<std::pair<std::string, std::vector<Primitive>>> meshes_;
  std::vector<Node> nodes_;
  std::vector<int> roots_;
};

// A square bar of side `thickness` from `a` to `b` (pillars, arms, spokes).
void beam(MeshBuilder& b, int mat, vec3 a, vec3 c, float thickness);

// Transform helpers (Euler degrees applied Z, then X, then Y, as the game does).
mat4 trs(vec3 t, vec3 eulerDeg = vec3(0), vec3 s = vec3(1));
quat euler(vec3 deg);

}  // namespace art

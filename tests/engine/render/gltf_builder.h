#pragma once
// Writes small glTF 2.0 files for tests: geometry and images in one binary buffer, as .glb or
// as .gltf with the buffer beside it. Fields are plain JSON so that a test can spoil any of them.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bp::test {

class GltfBuilder {
 public:
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
  std::string bin;

  // A bufferView over `bytes`, appended to the buffer (4-byte aligned).
  int view(const std::string& bytes) {
    while (bin.size() % 4) bin.push_back('\0');
    const size_t at = bin.size();
    bin += bytes;
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes.size()}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  int floats(const std::vector<float>& v, const char* type) {
    std::string bytes(v.size() * 4, '\0');
    std::memcpy(bytes.data(), v.data(), bytes.size());
    const size_t comps = std::string(type) == "VEC2" ? 2 : std::string(type) == "VEC3" ? 3 : std::string(type) == "VEC4" ? 4 : 1;
    doc["accessors"].push_back({{"bufferView", view(bytes)}, {"componentType", 5126}, {"count", v.size() / comps}, {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  int indices(const std::vector<uint16_t>& v) {
    std::string bytes(v.size() * 2, '\0');
    std::memcpy(bytes.data(), v.data(), bytes.size());
    doc["accessors"].push_back({{"bufferView", view(bytes)}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  // An embedded PNG as image + texture; returns the texture index.
  int texture(const std::string& png) {
    doc["images"].push_back({{"bufferView", view(png)}, {"mimeType", "image/png"}});
    doc["textures"].push_back({{"source", doc["images"].size() - 1}});
    return static_cast<int>(doc["textures"].size()) - 1;
  }
  // A quad in the XY plane facing glTF's +Z, with uvs; returns the mesh index.
  int quadMesh(const std::string& name, std::vector<int> materials) {
    const int pos = floats({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, "VEC3");
    const int nor = floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    const int uv = floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    const int col = floats({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "VEC4");
    const int idx = indices({0, 1, 2, 0, 2, 3});
    nlohmann::json prims = nlohmann::json::array();
    for (int m : materials) {
      nlohmann::json p = {{"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}}, {"indices", idx}};
      if (m >= 0) p["material"] = m;
      prims.push_back(p);
    }
    doc["meshes"].push_back({{"name", name}, {"primitives", prims}});
    return static_cast<int>(doc["meshes"].size()) - 1;
  }
  int node(nlohmann::json n) {
    doc["nodes"].push_back(std::move(n));
    return static_cast<int>(doc["nodes"].size()) - 1;
  }

  // The binary form: header, JSON chunk, BIN chunk.
  std::string glb() const {
    nlohmann::json d = doc;
    if (!d.contains("buffers")) d["buffers"] = {{{"byteLength", bin.size()}}};  // a test may set its own
    std::string json = d.dump();
    while (json.size() % 4) json.push_back(' ');
    std::string b = bin;
    while (b.size() % 4) b.push_back('\0');
    std::string out = "glTF";
    put(out, 2);
    put(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + b.size()));
    put(out, static_cast<uint32_t>(json.size()));
    put(out, 0x4E4F534Au);
    out += json;
    put(out, static_cast<uint32_t>(b.size()));
    put(out, 0x004E4942u);
    out += b;
    return out;
  }
  // The text form, naming its buffer `binUri`.
  std::string gltf(const std::string& binUri) const {
    nlohmann::json d = doc;
    d["buffers"] = {{{"byteLength", bin.size()}, {"uri", binUri}}};
    return d.dump();
  }

 private:
  static void put(std::string& s, uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    s.append(b, 4);
  }
};

}  // namespace bp::test

#pragma once
// Model assets: glTF 2.0 files ("models/car.glb", or "models/car.gltf" with its buffers and
// images beside it) read into meshes, materials and a node tree. A scene object names a model
// with its "model" key; the model's nodes become child objects (named after the nodes, so that
// overrides and references reach them by path), each node's mesh a MeshRenderer.
//
// Mapping into the engine's space: glTF is right-handed with +X to the asset's left; the engine
// is left-handed with +X right, so positions, normals and translations have x negated and
// rotations (x, y, z, w) become (x, -y, -z, w). The mirror turns glTF's counter-clockwise front
// faces into the engine's clockwise ones, so index order is kept. Texture v is flipped (glTF's
// origin is the picture's top-left, the engine's its bottom-left).
//
// Colours: glTF factors and vertex colours are linear; the engine's "_Color" and vertex colours
// are sRGB as written in material files, so they are converted on load. "_EmissionColor" is
// linear.
//
// Bad input never crashes or hangs: a file that is malformed, truncated, too large, refers
// outside its arrays or to a missing buffer is logged with its name and drawn as one magenta box;
// a missing or broken image is logged and becomes a magenta texture. The caps are below.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bp {

class Assets;
class SceneObject;
class TypeRegistry;

namespace model_limits {
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr size_t kMaxVertices = 1 << 20;  // over all primitives
inline constexpr size_t kMaxIndices = 3 << 20;
inline constexpr size_t kMaxNodes = 4096;
inline constexpr size_t kMaxMeshes = 1024;
inline constexpr size_t kMaxPrimitives = 4096;
inline constexpr size_t kMaxMaterials = 256;
inline constexpr size_t kMaxTextures = 64;
inline constexpr size_t kMaxAccessors = 16384;
inline constexpr int kMaxNodeDepth = 16;
}  // namespace model_limits

struct ModelPrimitive {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

struct ModelNode {
  std::string name;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool active = true;  // "extras": {"active": false} starts the object inactive
  int mesh = -1;       // index into Model::meshes
  std::vector<int> children;
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct Model {
  std::string name;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // nodes of the default scene
  std::vector<ModelMesh> meshes;
  bool fallback = false;  // the magenta stand-in
};

// Reads a .glb or .gltf held in `bytes`; external buffers and images are looked up in `assets`
// relative to the folder of `name`. nullptr with `error` set when the file is unusable; `warnings`
// collects what was replaced by a stand-in (missing images).
std::shared_ptr<Model> readGltf(const std::string& name, std::string_view bytes, Assets& assets,
                                std::string& error, std::vector<std::string>& warnings);

// The magenta stand-in for a model that cannot be read: one unit box.
std::shared_ptr<Model> fallbackModel(const std::string& name);

// Builds the model's node tree as children of `parent` (not yet live: the scene loader brings
// the whole tree to life). Returns the vertices the built renderers draw.
size_t buildModelObjects(const Model& model, SceneObject& parent);

// Registers the model loader (logs and gives the stand-in for a bad file).
void registerModelAssets(Assets& assets);
// Lets scene files name a model with an object's "model" key.
void registerModelBuilder(TypeRegistry& types);

}  // namespace bp

#include "engine/render/model.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"

namespace bp {

namespace {

// Returns the vertices it draws.
size_t addRenderer(SceneObject& o, const ModelPrimitive& p) {
  auto& r = o.addComponent<MeshRenderer>();
  r.setMesh(p.mesh);
  r.setSharedMaterial(p.material);
  return p.mesh ? p.mesh->positions.size() : 0;
}

// Indexes and recurses directly, so it relies on node, mesh and child indices being in range and
// on the children forming a tree.
size_t buildNode(const Model& model, int index, SceneObject& parent) {
  size_t vertices = 0;
  const ModelNode& node = model.nodes[static_cast<size_t>(index)];
  SceneObject& o = parent.scene().createObject(node.name, &parent, /*live=*/false);
  o.transform().setLocalPosition(node.position);
  o.transform().setLocalRotation(node.rotation);
  o.transform().setLocalScale(node.scale);
  if (!node.active) o.setActive(false);
  if (node.mesh >= 0) {
    const ModelMesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
    // One primitive: the node draws it. Several (one per material): a child object each,
    // named after its material, or "Primitive<i>" where that name is missing or taken.
    if (mesh.primitives.size() == 1) {
      vertices += addRenderer(o, mesh.primitives[0]);
    } else {
      // Names must be unique among these siblings and free of '/', because objects are reached by
      // path. Materials named "Paint", "Paint" and "" give the children "Paint", "Primitive1" and
      // "Primitive2".
      std::vector<std::string> used;
      for (size_t i = 0; i < mesh.primitives.size(); ++i) {
        const ModelPrimitive& p = mesh.primitives[i];
        std::string name = p.material ? p.material->name : std::string();
        if (name.empty() || name.find('/') != std::string::npos || std::find(used.begin(), used.end(), name) != used.end())
          name = "Primitive" + std::to_string(i);
        used.push_back(name);
        vertices += addRenderer(parent.scene().createObject(name, &o, /*live=*/false), p);
      }
    }
  }
  for (int c : node.children) vertices += buildNode(model, c, o);
  return vertices;
}

std::string stem(const std::string& name) {
  const auto slash = name.find_last_of('/');
  std::string s = slash == std::string::npos ? name : name.substr(slash + 1);
  const auto dot = s.find_last_of('.');
  // Only the last extension goes, so "models/car.v2.glb" gives "car.v2"; a name whose only dot
  // comes first is kept whole.
  return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}

}  // namespace

std::shared_ptr<Model> fallbackModel(const std::string& name) {
  auto m = std::make_shared<Model>();
  m->name = name;
  m->fallback = true;
  auto box = std::make_shared<Mesh>(primitives::box());
  box->name = name;
  box->fallback = true;
  m->meshes.push_back({stem(name), {ModelPrimitive{box, nullptr}}});
  ModelNode node;
  node.name = stem(name);
  node.mesh = 0;
  m->nodes.push_back(node);
  m->roots.push_back(0);
  return m;
}

size_t buildModelObjects(const Model& model, SceneObject& parent) {
  size_t vertices = 0;
  for (int r : model.roots) vertices += buildNode(model, r, parent);
  return vertices;
}

void registerModelAssets(Assets& assets) {
  assets.setLoader<Model>([](const std::string& name, Assets& a, std::string&) {
    std::string error;
    std::vector<std::string> warnings;
    std::shared_ptr<Model> model;
    // A file that cannot be read leaves the model null, as a failed parse does, so both end in the
    // same log line and box.
    if (auto bytes = a.readText(name, model_limits::kMaxFileBytes, &error)) model = readGltf(name, *bytes, a, error, warnings);
    // Written before the result is checked, so warnings gathered ahead of a failure are logged
    // too.
    for (const auto& w : warnings) a.log().write("model '" + name + "': " + w);
    if (model) return model;
    a.log().write("model '" + name + "' cannot be loaded (" + error + "); drawing a magenta box");
    return fallbackModel(name);
  });
}

void registerModelBuilder(TypeRegistry& types) {
  types.setModelBuilder([](SceneObject& object, const std::string& name) -> size_t {
    auto model = object.engine().assets().load<Model>(name);
    // A model that does not load adds no objects and counts as 0 vertices.
    return model ? buildModelObjects(*model, object) : 0;
  });
}

}  // namespace bp

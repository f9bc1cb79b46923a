#pragma once
// Draws a mesh with a material at its object's pose. The mesh is an asset ("Box", "Sphere",
// "meshes/x.json") or is assembled from `parts` (primitives with their own offsets and colours,
// merged into one mesh for vehicles and props). `color` tints the material per renderer;
// material() gives this renderer a material of its own to change (sharedMaterial() is the
// asset, shared with every renderer using it).
//
// Visibility: every component on the object gets onBecameVisible when some enabled camera first
// sees the renderer, and onBecameInvisible when no camera sees it any more (or it is disabled).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bp {

class TypeBuilder;

struct MeshPart {
  std::string mesh = "Box";
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};  // Euler degrees
  Vec3 scale{1, 1, 1};
  Color color = Color::white();
};

template <>
struct FieldCodec<MeshPart> {
  static void read(const nlohmann::json& j, MeshPart& out, LoadContext& ctx);
};

class MeshRenderer : public Component {
  BP_COMPONENT(MeshRenderer)
 public:
  Color color = Color::white();
  bool castShadows = true;
  bool receiveShadows = true;

  Mesh* mesh() { return sharedMesh().get(); }
  const std::shared_ptr<Mesh>& sharedMesh();
  void setMesh(std::shared_ptr<Mesh> m);
  // This renderer's own copy of its material (made on first use), to change freely.
  Material& material();
  Material* sharedMaterial() const { return material_.get(); }
  void setSharedMaterial(std::shared_ptr<Material> m);

  // Seen by at least one camera in the last rendered frame.
  bool isVisible() const { return visible_; }
  // Axis-aligned bounds in world space.
  Bounds worldBounds();
  // The vertices it draws, without merging its parts (for the scene's vertex cap).
  size_t vertexCount();

  static void describe(TypeBuilder& t);

  // --- the renderer's bookkeeping ---
  void setVisible(bool v) { visible_ = v; }
  void onDisable() override;

 private:
  void buildFromParts();

  AssetRef<Mesh> mesh_;
  AssetRef<Material> material_;
  std::vector<MeshPart> parts_;
  bool ownMaterial_ = false;
  bool visible_ = false;
};

// Sends the became-visible / became-invisible hooks to every component on `r`'s object.
void notifyVisibility(MeshRenderer& r, bool visible);

}  // namespace bp

/*
 * Draws on three lazily filled pieces of state: the merged mesh, the private material copy and the
 * visibility flag. A mesh set directly wins over the parts, and a merge result is kept in the same
 * member, so the parts are merged once, on the first request for the mesh. World bounds go through
 * that same request and can therefore trigger the merge, while the vertex count does not.
 */
#include "engine/render/mesh_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace bp {

void FieldCodec<MeshPart>::read(const nlohmann::json& j, MeshPart& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected a part object, got ") + jsonTypeName(j));
  for (auto& [k, v] : j.items()) {
    if (k == "mesh") FieldCodec<std::string>::read(v, out.mesh, ctx);
    else if (k == "position") FieldCodec<Vec3>::read(v, out.position, ctx);
    else if (k == "rotation") FieldCodec<Vec3>::read(v, out.rotation, ctx);
    else if (k == "scale") FieldCodec<Vec3>::read(v, out.scale, ctx);
    else if (k == "color") FieldCodec<Color>::read(v, out.color, ctx);
    else ctx.fail("unknown part key '" + k + "' (mesh, position, rotation, scale, color)");
  }
}

const std::shared_ptr<Mesh>& MeshRenderer::sharedMesh() {
  if (!mesh_ && !parts_.empty()) buildFromParts();
  return mesh_.ptr;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
  mesh_.ptr = std::move(m);
  // Without this, setting a null mesh would make the next sharedMesh() call merge the old parts
  // again.
  parts_.clear();
}

void MeshRenderer::buildFromParts() {
  auto merged = std::make_shared<Mesh>();
  merged->name = gameObject().name() + " (parts)";
  for (const MeshPart& p : parts_) {
    auto part = engine().assets().load<Mesh>(p.mesh);
    if (!part) continue;
    // Scale applies first, then rotation, then translation, so a part's offset is not scaled:
    // unrotated, with scale 2 and position x = 3, a vertex at x = 0.5 lands at 0.5 * 2 + 3 = 4.
    const Mat4 m = glm::translate(Mat4(1), p.position) * glm::mat4_cast(eulerToQuat(p.rotation)) *
                   glm::scale(Mat4(1), p.scale);
    // The merged mesh does not take over a part's fallback flag here, so the magenta goes in as
    // the tint.
    merged->append(*part, m, part->fallback ? Color(1, 0, 1, 1) : p.color);
  }
  mesh_.ptr = std::move(merged);
}

size_t MeshRenderer::vertexCount() {
  if (mesh_) return mesh_->positions.size();
  size_t n = 0;
  for (const MeshPart& p : parts_)
    if (auto part = engine().assets().load<Mesh>(p.mesh)) n += part->positions.size();
  return n;
}

Material& MeshRenderer::material() {
  // Later calls return the same copy until setSharedMaterial() clears the flag; the next call then
  // copies the new material.
  if (!ownMaterial_) {
    auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    if (!copy->shader()) copy->setShader(engine().assets().load<Shader>(kStandardShader));
    copy->name += " (Instance)";
    material_.ptr = std::move(copy);
    ownMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  material_.ptr = std::move(m);
  ownMaterial_ = false;
}

Bounds MeshRenderer::worldBounds() {
  Mesh* m = mesh();
  // Without a mesh the box has zero size and sits at the object's position.
  if (!m) return {transform().position(), transform().position()};
  const Mat4& w = transform().localToWorldMatrix();
  const Vec3 c = Vec3(w * Vec4(m->bounds.center(), 1));
  const Vec3 e = m->bounds.extents();
  const glm::mat3 a(w);
  // Taking absolute values of the rotated axes gives the world-aligned box around the turned one:
  // half extents of 0.5 turned 45 degrees about Y give 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along x
  // and z.
  const Vec3 ext = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
  return {c - ext, c + ext};
}

void MeshRenderer::onDisable() {
  // A renderer no camera saw has no visibility to lose, so its hooks stay silent.
  if (visible_) notifyVisibility(*this, false);
}

void notifyVisibility(MeshRenderer& r, bool visible) {
  // Set before the hooks run, so isVisible() already gives the new state inside them.
  r.setVisible(visible);
  // Copied first: a hook may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : r.gameObject().components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c) continue;
    r.engine().guarded(*c, visible ? "onBecameVisible" : "onBecameInvisible", [&] {
      if (visible) c->onBecameVisible();
      else c->onBecameInvisible();
    });
  }
}

void MeshRenderer::describe(TypeBuilder& t) {
  t.field("mesh", &MeshRenderer::mesh_)
      .field("material", &MeshRenderer::material_)
      .field("parts", &MeshRenderer::parts_)
      .field("color", &MeshRenderer::color)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace bp

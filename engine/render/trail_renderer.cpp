/*
 * Records where the object has been and turns those points into a mesh shown by a separate scene
 * object. Each late update drops faded points, may add a new one, then either builds the ribbon or
 * saves the current look and marks the ribbon stale. A stale ribbon is built from that saved look
 * when asked for. drawing() has to run before the first build(), because it creates the mesh that
 * build() fills.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace bp {

void TrailRenderer::describe(TypeBuilder& t) {
  t.field("width", &TrailRenderer::width)
      .field("time", &TrailRenderer::time)
      .field("fadeTime", &TrailRenderer::fadeTime)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("lift", &TrailRenderer::lift)
      .field("maxPoints", &TrailRenderer::maxPoints)
      .field("emitting", &TrailRenderer::emitting)
      .field("color", &TrailRenderer::color)
      .field("material", &TrailRenderer::material);
}

// A zero or non-finite vector leaves the previous normal in place.
void TrailRenderer::setSurfaceNormal(const Vec3& n) {
  const float l = glm::length(n);
  if (l > 1e-6f && std::isfinite(l)) normal_ = n / l;
}

void TrailRenderer::clear() {
  points_.clear();
  if (!drawing()) return;
  // Rebuilding at once empties the mesh and cancels any pending build from the older look.
  isStale_ = false;
  build(lookNow());
}

// With time 5 and fadeTime 2, an age of 5.5 gives 0.75.
float TrailRenderer::strength(float age, float time, float fadeTime) {
  if (age <= time) return 1;
  if (fadeTime <= 0) return 0;
  return std::clamp(1 - (age - time) / fadeTime, 0.0f, 1.0f);
}

TrailRenderer::Look TrailRenderer::lookNow() const {
  return {width, lift, color.a, time, fadeTime, engine().time().time()};
}

const Mesh* TrailRenderer::ribbon() const {
  if (isStale_) {
    isStale_ = false;
    build(stale_);
  }
  return mesh_.get();
}

SceneObject* TrailRenderer::drawing() {
  if (SceneObject* o = drawing_.get()) return o;
  SceneObject& o = gameObject().scene().createObject("Trail");
  auto& r = o.addComponent<MeshRenderer>();
  r.castShadows = false;
  r.receiveShadows = false;
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "trail";
  r.setMesh(mesh_);
  std::shared_ptr<Material> m = material.ptr;
  if (!m) m = engine().assets().load<Material>("materials/trail.json");
  if (m) {
    r.setSharedMaterial(m);
    r.material().setColor(color);
  }
  drawing_ = &o;
  return &o;
}

void TrailRenderer::lateUpdate() {
  // Points are added in time order, so the oldest is in front and the loop can stop at the first
  // one still visible.
  const float now = engine().time().time();
  while (!points_.empty() && strengthAt(now - points_.front().born) <= 0) points_.pop_front();
  const Vec3 p = transform().position();
  // The 1e-4 floor keeps an object at rest from adding a point every frame when minVertexDistance
  // is 0.
  if (emitting && isFinite(p) &&
      (points_.empty() || glm::distance(points_.back().position, p) >= std::max(minVertexDistance, 1e-4f))) {
    points_.push_back({p, normal_, now});
    while (maxPoints > 0 && static_cast<int>(points_.size()) > maxPoints) points_.pop_front();
  }
  if (!drawing()) return;
  // Headless, nothing draws the ribbon: it waits for someone to ask for it.
  const Renderer* renderer = engine().service<Renderer>();
  if (!renderer || !renderer->mayDraw()) {
    // The look includes the current time, so a later build fades the points as of this frame.
    stale_ = lookNow();
    isStale_ = true;
    return;
  }
  isStale_ = false;
  build(lookNow());
}

// The lists are emptied first because appendRibbon only appends; with fewer than two points the
// mesh stays empty.
void TrailRenderer::build(const Look& look) const {
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  std::vector<RibbonPoint> pts;
  pts.reserve(points_.size());
  // The colour is the material's; the vertices carry only the fade.
  for (const Point& pt : points_)
    pts.push_back({pt.position + pt.normal * look.lift, pt.normal,
                   Color(1, 1, 1, look.alpha * strength(look.now - pt.born, look.time, look.fadeTime))});
  appendRibbon(m, pts, look.width);
  m.recalculateBounds();
  ++m.version;
}

// The ribbon hangs on its own object, so it must be switched along with this component; before the
// first frame there is none.
void TrailRenderer::onEnable() {
  if (SceneObject* o = drawing_.get()) o->setActive(true);
}

void TrailRenderer::onDisable() {
  if (SceneObject* o = drawing_.get()) o->setActive(false);
}

void TrailRenderer::onDestroy() {
  if (SceneObject* o = drawing_.get()) engine().destroy(*o);
}

}  // namespace bp

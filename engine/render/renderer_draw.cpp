// The renderer's passes: the sun's shadow map, each camera's sky and objects, image effects.

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>

#include "engine/core/scene_object.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/renderer_impl.h"

namespace bp {

namespace {

void setBlend(BlendMode b) {
  if (b == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (b == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

const Material& materialOf(MeshRenderer& r, const Material& standard) {
  Material* m = r.sharedMaterial();
  return m ? *m : standard;
}

// Drawn in the transparent pass: the shader says so, or the material (glass in a model).
bool isTransparent(const Material* m) { return m && ((m->shader() && m->shader()->transparent) || m->transparent); }

struct NearLight {
  Light* l;
  float d;
};

// The point and spot lights that reach `r`, nearest first, at most `max`.
std::vector<NearLight> nearLights(MeshRenderer& r, const FrameLights& lights, size_t max) {
  std::vector<NearLight> near;
  if (lights.local.empty()) return near;
  const Bounds b = r.worldBounds();
  const Vec3 center = b.center();
  const float radius = glm::length(b.extents());
  for (Light* l : lights.local) {
    const float d = glm::distance(l->transform().position(), center);
    if (d - radius < l->range) near.push_back({l, d});
  }
  if (near.size() > max) {
    std::partial_sort(near.begin(), near.begin() + static_cast<long>(max), near.end(),
                      [](const NearLight& a, const NearLight& c) { return a.d < c.d; });
    near.resize(max);
  }
  return near;
}

// Per instance: the model matrix (attributes 4-7), the normal matrix (8-10) and the tint (11).
constexpr int kInstanceFloats = 16 + 9 + 4;
constexpr GLuint kInstanceModel = 4, kInstanceNormal = 8, kInstanceTint = 11;

void setInstanceAttributes() {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  auto attrib = [&](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attrib(kInstanceModel + c, 4, c * 4);
  for (GLuint c = 0; c < 3; ++c) attrib(kInstanceNormal + c, 3, 16 + c * 3);
  attrib(kInstanceTint, 4, 25);
}

}  // namespace

namespace {

bool hasPicture(const std::shared_ptr<Texture>& t) { return t && t->image && !t->image->empty(); }

}  // namespace

GLuint Renderer::Impl::textureOf(const std::shared_ptr<Texture>& t) {
  if (!hasPicture(t)) return cache.texture(white, true, true);
  return cache.texture(t->image, t->repeat, t->linear);
}

uint64_t Renderer::Impl::materialState(const Material& m, int firstUnit) const {
  auto sampling = [&](const std::shared_ptr<Texture>& t) {
    return hasPicture(t) ? GlCache::samplingKey(*t->image, t->repeat, t->linear) : GlCache::samplingKey(*white, true, true);
  };
  uint64_t key = 0;
  int unit = firstUnit;
  if (firstUnit == 0) {
    key = drawStateKey(key, sampling(m.mainTexture()));
    unit = 1;
  }
  for (auto& [name, t] : m.textures()) {
    if (unit++ >= kShadowUnit) break;
    key = drawStateKey(key, sampling(t));
  }
  return key;
}

void Renderer::Impl::applyMaterial(GlProgram& p, const Material& m, const Color& tint, int firstUnit) {
  const Color c = m.color();
  glUniform4f(p.loc("_Color"), c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
  const Vec2 sc = m.mainTextureScale(), off = m.mainTextureOffset();
  glUniform4f(p.loc("_MainTex_ST"), sc.x, sc.y, off.x, off.y);
  for (auto& [name, v] : m.vectors()) glUniform4f(p.loc(name), v.x, v.y, v.z, v.w);
  for (auto& [name, f] : m.floats()) glUniform1f(p.loc(name), f);
  int unit = firstUnit;
  if (firstUnit == 0) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(m.mainTexture()));
    glUniform1i(p.loc("_MainTex"), 0);
    unit = 1;
  }
  for (auto& [name, t] : m.textures()) {
    if (unit >= kShadowUnit) break;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textureOf(t));
    glUniform1i(p.loc(name), unit++);
  }
  glActiveTexture(GL_TEXTURE0);
}

ShadowState Renderer::Impl::shadowPass(const std::vector<Camera*>& cams, const std::vector<MeshRenderer*>& rs,
                                       const FrameLights& lights, const QualityLevel& q) {
  ShadowState s;
  stats.shadowCasters = 0;
  if (!q.shadows || !lights.sun || !lights.sun->shadows || cams.empty() || shadowRes <= 1) return s;
  // Fit the map to what the main (or first) camera sees out to the shadow distance: the corners
  // of that slice of its view, in the sun's space. Near the camera (the vehicle) the slice is
  // narrow, so a chase or dashboard view gets most of the texels where it looks.
  Camera* cam = Camera::main(engine);
  if (!cam) cam = cams.front();
  const float dist = std::max(std::min(q.shadowDistance, cam->farClipPlane), cam->nearClipPlane + 1.0f);
  const Vec3 dir = -lights.toSun;
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  const int vw = std::max(1, static_cast<int>(sceneW * cam->rect.z)), vh = std::max(1, static_cast<int>(sceneH * cam->rect.w));
  const Mat4 slice = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), cam->aspectFor(vw, vh), cam->nearClipPlane, dist) *
                     cam->viewMatrix();
  const Mat4 toLight = view * glm::inverse(slice);
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec4 c = toLight * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
    const Vec3 p = Vec3(c) / c.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A size in whole metres and a centre on whole texels keep the shadows from crawling as the
  // camera moves.
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
  const float texel = size / static_cast<float>(shadowRes);
  const Vec2 mid(std::floor((lo.x + hi.x) * 0.5f / texel) * texel, std::floor((lo.y + hi.y) * 0.5f / texel) * texel);
  // Casters up to 200 m towards the sun from the slice still throw their shadows into it.
  const Mat4 proj = glm::orthoLH_NO(mid.x - size * 0.5f, mid.x + size * 0.5f, mid.y - size * 0.5f, mid.y + size * 0.5f,
                                    lo.z - 200.0f, hi.z + 1.0f);
  s.viewProj = proj * view;
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  s.matrix = bias * s.viewProj;
  s.on = true;

  GlProgram& p = cache.builtin("depth", builtin_shaders::kDepth);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowRes, shadowRes);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  const Frustum f(s.viewProj);
  // Depth alone does not care for materials: casters of one mesh go in one instanced draw.
  std::vector<std::vector<MeshRenderer*>> byMesh;
  std::map<const Mesh*, size_t> batchOf;
  for (MeshRenderer* r : rs) {
    if (!r->castShadows) continue;
    if (isTransparent(r->sharedMaterial())) continue;
    if (!f.intersects(r->worldBounds())) continue;
    auto [it, added] = batchOf.try_emplace(r->mesh(), byMesh.size());
    if (added) byMesh.emplace_back();
    byMesh[it->second].push_back(r);
    ++stats.shadowCasters;
  }
  GlProgram& single = p;
  GlProgram& instanced = cache.builtin("depth instanced", builtin_shaders::kDepth, "#define INSTANCED 1\n");
  for (const auto& batch : byMesh) {
    GlMesh& g = cache.mesh(batch.front()->sharedMesh());
    GlProgram& prog = batch.size() > 1 ? instanced : single;
    glUseProgram(prog.id);
    glUniformMatrix4fv(prog.loc("u_viewProj"), 1, GL_FALSE, &s.viewProj[0][0]);
    if (batch.size() > 1) {
      drawInstanced(batch, g);
      continue;
    }
    glUniformMatrix4fv(prog.loc("u_model"), 1, GL_FALSE, &batch.front()->transform().localToWorldMatrix()[0][0]);
    glBindVertexArray(g.vao);
    drawn(DrawKind::Elements, g.count);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    queued(g.count / 3);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  return s;
}

void Renderer::Impl::drawSky(Material& sky, const Mat4& viewProj, const Vec3& camPos, const FrameLights& lights) {
  if (!sky.shader()) return;
  GlProgram& p = cache.program(sky.shader(), sky.keywords(), {}, materialState(sky, 0));
  glUseProgram(p.id);
  // The view rotation only: the sky is infinitely far.
  Mat4 vp = viewProj * glm::translate(Mat4(1), camPos);
  const Mat4 inv = glm::inverse(vp);
  glUniformMatrix4fv(p.loc("u_invViewProj"), 1, GL_FALSE, &inv[0][0]);
  glUniformMatrix4fv(p.loc("u_viewProj"), 1, GL_FALSE, &vp[0][0]);
  glUniformMatrix4fv(p.loc("u_model"), 1, GL_FALSE, &Mat4(1)[0][0]);
  glUniform3f(p.loc("u_sunDir"), lights.toSun.x, lights.toSun.y, lights.toSun.z);
  glUniform3f(p.loc("u_sunColor"), lights.sunColor.x, lights.sunColor.y, lights.sunColor.z);
  glUniform1f(p.loc("u_sunDisc"), lights.sun ? lights.sunDisc : 0.0f);
  applyMaterial(p, sky, Color::white(), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao);
  drawn(DrawKind::Arrays, 3);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void Renderer::Impl::drawRenderers(const std::vector<MeshRenderer*>& batch, const Mat4& viewProj, const Vec3& camPos,
                                   const FrameLights& lights, const ShadowState& shadow, const QualityLevel& q) {
  MeshRenderer& r = *batch.front();
  const bool instanced = batch.size() > 1;
  Mesh* mesh = r.mesh();
  const Material& m = mesh->fallback ? *magenta : materialOf(r, *standard);
  const std::shared_ptr<Shader> shader = m.shader() ? m.shader() : Shader::magenta();
  const bool shadowed = shadow.on && r.receiveShadows;
  // The nearest point and spot lights that reach the object (none reach a batch).
  const std::vector<NearLight> near =
      instanced ? std::vector<NearLight>{} : nearLights(r, lights, static_cast<size_t>(std::min(q.pixelLights, kMaxLights)));
  const char* variant[4];
  size_t keys = 0;
  if (shadowed) variant[keys++] = "SHADOWS";
  if (shadowed && q.softShadows) variant[keys++] = "SOFT_SHADOWS";
  if (instanced) variant[keys++] = "INSTANCED";
  if (!near.empty()) variant[keys++] = "LOCAL_LIGHTS";
  const bool zWrite = shader->zWrite && !m.transparent;
  const BlendMode blend = m.transparent && shader->blend == BlendMode::Opaque ? BlendMode::Alpha : shader->blend;
  const uint64_t state = drawStateKey(drawStateKey(materialState(m, 0), static_cast<uint64_t>(blend)), zWrite ? 1 : 0);
  GlProgram& p = cache.program(shader, m.keywords(), std::span<const char* const>(variant, keys), state);
  glUseProgram(p.id);
  if (!instanced) {
    const Mat4& model = r.transform().localToWorldMatrix();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.loc("u_model"), 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(p.loc("u_normalMatrix"), 1, GL_FALSE, &normal[0][0]);
  }
  glUniformMatrix4fv(p.loc("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform3f(p.loc("u_cameraPos"), camPos.x, camPos.y, camPos.z);
  const Color amb = lights.ambient;
  glUniform3f(p.loc("u_ambient"), amb.r, amb.g, amb.b);
  auto vec3 = [&](const char* name, const Vec3& v) { glUniform3f(p.loc(name), v.x, v.y, v.z); };
  vec3("u_ambientUp", lights.ambientUp);
  vec3("u_ambientDown", lights.ambientDown);
  vec3("u_skyZenith", lights.skyZenith);
  vec3("u_skyHorizon", lights.skyHorizon);
  vec3("u_skyGround", lights.skyGround);
  vec3("u_sunDir", lights.toSun);
  vec3("u_sunColor", lights.sun ? lights.sunColor : Vec3(0));
  glUniform1f(p.loc("u_exposure"), 1.0f);
  // Surface properties a material may leave out; uniforms keep their last value otherwise.
  glUniform1f(p.loc("_Metallic"), 0.0f);
  glUniform1f(p.loc("_Roughness"), 0.6f);
  glUniform1f(p.loc("_Cutoff"), 0.5f);
  glUniform1f(p.loc("_NormalScale"), 1.0f);
  glUniform4f(p.loc("_EmissionColor"), 0, 0, 0, 0);
  if (shadowed) {
    glUniform1f(p.loc("u_shadowStrength"), lights.sun->shadowStrength);
    glUniform1f(p.loc("u_shadowTexel"), 1.0f / static_cast<float>(std::max(1, shadowRes)));
    glUniformMatrix4fv(p.loc("u_shadowMatrix"), 1, GL_FALSE, &shadow.matrix[0][0]);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glUniform1i(p.loc("u_shadowMap"), kShadowUnit);
  }

  Vec4 pos[kMaxLights], col[kMaxLights], spot[kMaxLights];
  for (size_t i = 0; i < near.size(); ++i) {
    Light* l = near[i].l;
    const Vec3 lp = l->transform().position();
    pos[i] = Vec4(lp, std::max(l->range, 0.001f));
    col[i] = Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1);
    const Vec3 fwd = glm::normalize(l->transform().forward());
    spot[i] = Vec4(fwd, l->type == LightType::Spot ? std::cos(glm::radians(l->spotAngle * 0.5f)) : -2.0f);
  }
  const auto n = static_cast<GLsizei>(near.size());
  glUniform1i(p.loc("u_lightCount"), n);
  if (n > 0) {
    glUniform4fv(p.loc("u_lightPos"), n, &pos[0].x);
    glUniform4fv(p.loc("u_lightColor"), n, &col[0].x);
    glUniform4fv(p.loc("u_lightSpot"), n, &spot[0].x);
  }
  // A batch carries each renderer's tint per instance.
  applyMaterial(p, m, instanced ? Color::white() : r.color, 0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
  if (shader->cull && !m.doubleSided) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  setBlend(blend);
  GlMesh& g = cache.mesh(r.sharedMesh());
  glBindVertexArray(g.vao);
  if (!instanced) {
    drawn(DrawKind::Elements, g.count);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    queued(g.count / 3);
    return;
  }
  drawInstanced(batch, g);
}

void Renderer::Impl::drawInstanced(const std::vector<MeshRenderer*>& batch, GlMesh& g) {
  instanceData.clear();
  for (MeshRenderer* x : batch) {
    const Mat4& model = x->transform().localToWorldMatrix();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    instanceData.insert(instanceData.end(), &model[0][0], &model[0][0] + 16);
    instanceData.insert(instanceData.end(), &normal[0][0], &normal[0][0] + 9);
    instanceData.insert(instanceData.end(), {x->color.r, x->color.g, x->color.b, x->color.a});
  }
  glBindVertexArray(cache.instancedVao(g, instanceVbo, setInstanceAttributes));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // On a software GL a large batch goes in parts of about a handover's triangles (see queued()),
  // each part's data at the start of the buffer: the attributes stay as they are, and so does the
  // driver's compiled vertex fetch (a moved attribute would be a variant compiled afresh).
  const long perInstance = std::max<long>(1, g.count / 3);
  const size_t step = softwareGl ? static_cast<size_t>(std::max<long>(1, kTrianglesPerBatch / perInstance)) : batch.size();
  drawn(DrawKind::ElementsInstanced, g.count);
  for (size_t first = 0; first < batch.size(); first += step) {
    const size_t n = std::min(step, batch.size() - first);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * kInstanceFloats * sizeof(float)),
                 instanceData.data() + first * kInstanceFloats, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
    ++stats.drawCalls;
    queued(perInstance * static_cast<long>(n));
  }
  ++stats.batches;
}

void Renderer::Impl::queued(long triangles) {
  if (!softwareGl) return;  // a GPU's driver paces itself; a flush there can cost a tile store
  queuedTriangles += triangles;
  if (queuedTriangles < kTrianglesPerBatch) return;
  queuedTriangles = 0;
  GLsync end = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (queuedBefore) {
    // The driver frees a batch's setup when it reuses it, which it can once the batch is drawn.
    glClientWaitSync(queuedBefore, 0, 1000000000);
    glDeleteSync(queuedBefore);
  }
  queuedBefore = end;
  ++stats.handovers;
}

RenderTexture* Renderer::Impl::renderCamera(Camera& cam, const std::vector<MeshRenderer*>& rs, const FrameLights& lights,
                                            const ShadowState& shadow, const QualityLevel& q, bool last) {
  const Vec4 vp(cam.rect.x * sceneW, cam.rect.y * sceneH, cam.rect.z * sceneW, cam.rect.w * sceneH);
  const GLint x = static_cast<GLint>(vp.x), y = static_cast<GLint>(vp.y);
  const GLsizei w = std::max(1, static_cast<GLsizei>(vp.z)), h = std::max(1, static_cast<GLsizei>(vp.w));
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  const Mat4 viewProj = cam.projectionMatrix(cam.aspectFor(w, h)) * cam.viewMatrix();
  const Vec3 camPos = cam.transform().position();
  // A mirrored picture turns every triangle's winding round on the screen.
  if (cam.mirrored) glFrontFace(GL_CCW);

  Material* sky = lights.sky;
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClear::Skybox:
    case CameraClear::SolidColor: {
      const Color c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  const Frustum f(viewProj);
  struct Opaque {
    float nearest;  // distance from the camera to the nearest point of the bounds
    float size;
    MeshRenderer* r;
  };
  std::vector<Opaque> opaque;
  std::vector<std::pair<float, MeshRenderer*>> transparent;
  for (MeshRenderer* r : rs) {
    const Bounds b = r->worldBounds();
    if (!f.intersects(b)) continue;
    if (isTransparent(r->sharedMaterial()) && !r->mesh()->fallback) {
      transparent.push_back({glm::distance(camPos, b.center()), r});
      continue;
    }
    const Vec3 closest = glm::clamp(camPos, b.min, b.max);
    opaque.push_back({glm::distance(camPos, closest), glm::length(b.extents()), r});
  }
  // Opaque surfaces near to far, so the depth test rejects hidden fragments before they are
  // shaded (the software renderer pays for every shaded pixel). Of two equally near, the smaller
  // goes first: a pavement or lot lies over the ground it shares a plane with.
  std::sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
    return a.nearest != b.nearest ? a.nearest < b.nearest : a.size < b.size;
  });
  // Renderers of one mesh, material and shadow variant that no point or spot light reaches are
  // drawn together, where the nearest of them comes in the order.
  std::vector<std::vector<MeshRenderer*>> batches;
  std::map<std::tuple<const Mesh*, const Material*, bool>, size_t> batchOf;
  const size_t maxLights = static_cast<size_t>(std::min(q.pixelLights, kMaxLights));
  for (const Opaque& o : opaque) {
    MeshRenderer* r = o.r;
    const Material* m = r->sharedMaterial() ? r->sharedMaterial() : standard.get();
    const bool batchable = !r->mesh()->fallback && m->shader() && m->shader()->keywords.count("INSTANCED") &&
                           nearLights(*r, lights, maxLights).empty();
    if (!batchable) {
      batches.push_back({r});
      continue;
    }
    auto [it, added] = batchOf.try_emplace({r->mesh(), m, shadow.on && r->receiveShadows}, batches.size());
    if (added) batches.emplace_back();
    batches[it->second].push_back(r);
  }
  for (const auto& batch : batches) drawRenderers(batch, viewProj, camPos, lights, shadow, q);
  // The sky last among the opaque, where nothing was drawn (its depth is the far plane).
  if (cam.clearFlags == CameraClear::Skybox && sky) drawSky(*sky, viewProj, camPos, lights);
  std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [d, r] : transparent) drawRenderers({r}, viewProj, camPos, lights, shadow, q);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (cam.mirrored) glFrontFace(GL_CW);
  const bool whole = x == 0 && y == 0 && w == sceneW && h == sceneH;
  RenderTexture* picture = runEffects(cam, Vec4(x, y, w, h), last && whole);
  glDisable(GL_SCISSOR_TEST);
  return picture;
}

RenderTexture* Renderer::Impl::runEffects(Camera& cam, const Vec4& viewport, bool keepOutput) {
  std::vector<Component*> candidates;
  for (auto& c : cam.gameObject().components())
    if (c.get() != &cam && c->enabled() && !c->destroyPending()) candidates.push_back(c.get());
  if (candidates.empty()) return nullptr;
  glDisable(GL_SCISSOR_TEST);
  // The first effect reads the scene's texture itself; a multisampled scene is resolved first.
  RenderTexture* src = &sceneTarget;
  if (msaa > 1 || !sceneTarget.texture_) {
    effectTarget(effectB);  // before the binding: making it binds its own framebuffer
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectB.framebuffer_);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src = &effectB;
  }
  bool any = false;
  for (Component* c : candidates) {
    // Never the scene buffer: an effect draws all of its target, the scene holds other cameras too.
    RenderTexture* dst = src == &effectA ? &effectB : &effectA;
    bool drew = false;
    engine.guarded(*c, "onRenderImage", [&] { drew = c->onRenderImage(*src, *dst); });
    if (drew) {
      src = dst;
      any = true;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  if (any && keepOutput) return src;
  if (any) {
    // Back into the camera's part of the scene buffer.
    GlProgram& p = cache.builtin("copy", builtin_shaders::kCopy);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sceneW, sceneH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.z),
              static_cast<GLsizei>(viewport.w));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src->texture_);
    glUniform1i(p.loc("_MainTex"), 0);
    glBindVertexArray(emptyVao);
    drawn(DrawKind::Arrays, 3);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  return nullptr;
}

// The picture into the frame: resolved (multisampling) and scaled, or through FXAA where the level
// has no multisampling (only scaled where it has no anti-aliasing at all). A full-screen effect
// (colour grading) belongs with the cameras' image effects, before this step; the last camera's
// finished effect output comes here as it is.
void Renderer::Impl::present(RenderTexture* picture, const QualityLevel& q) {
  glDisable(GL_SCISSOR_TEST);
  if (msaa > 1 && sceneW == frameW && sceneH == frameH) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture ? picture->framebuffer_ : sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, frameW, frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  GLuint source = picture ? picture->texture_ : sceneColorTex;
  if (!picture && msaa > 1) {
    // A multisampled scene of another size than the frame: resolved, then FXAA scales it.
    effectTarget(effectA);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectA.framebuffer_);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = effectA.texture_;
  }
  const bool sameSize = sceneW == frameW && sceneH == frameH;
  GlProgram& p = !q.fxaa && msaa == 1 ? cache.builtin("copy", builtin_shaders::kCopy)
                 : sameSize          ? cache.builtin("fxaa", builtin_shaders::kFxaa)
                                     : cache.builtin("fxaa scaled", builtin_shaders::kFxaa, "#define SCALED 1\n");
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
  glViewport(0, 0, frameW, frameH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(p.loc("_MainTex"), 0);
  glUniform4f(p.loc("_MainTex_TexelSize"), 1.0f / static_cast<float>(sceneW), 1.0f / static_cast<float>(sceneH),
              static_cast<float>(sceneW), static_cast<float>(sceneH));
  glBindVertexArray(emptyVao);
  drawn(DrawKind::Arrays, 3);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::blit(RenderTexture& src, RenderTexture& dst, Material* m) {
  GlProgram* p = nullptr;
  if (m && m->shader()) p = &cache.program(m->shader(), m->keywords(), {}, materialState(*m, 1));
  else p = &cache.builtin("copy", builtin_shaders::kCopy);
  if (&dst == &effectA || &dst == &effectB) effectTarget(dst);
  glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer_);
  glViewport(0, 0, dst.width_, dst.height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p->id);
  if (m) applyMaterial(*p, *m, Color::white(), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.texture_);
  glUniform1i(p->loc("_MainTex"), 0);
  glUniform4f(p->loc("_MainTex_TexelSize"), 1.0f / static_cast<float>(src.width_), 1.0f / static_cast<float>(src.height_),
              static_cast<float>(src.width_), static_cast<float>(src.height_));
  glBindVertexArray(emptyVao);
  drawn(DrawKind::Arrays, 3);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

}  // namespace bp

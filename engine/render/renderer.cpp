/*
 * Drives a frame from the scene's components to the screen, and owns the GL objects this takes.
 * ready() does the setup once, on first need, and the public drawing calls go through it, so
 * without a GPU they do nothing except that render() still reports visibility. render() collects
 * cameras, renderers and lights, updates visibility, brings the targets up to date, draws shadows
 * and cameras, and puts the picture into the frame buffer. drawOverlay() then draws on top of that
 * buffer, and readPixels() and present() read from it, so they belong after render().
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/code_pages.h"
#include "engine/render/gl_head_start_impl.h"
#include "engine/render/image_io.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_impl.h"

namespace bp {

// Sets up at once, so with `gpu` true a GL context must already be current. `self` is set first
// because the targets made later point back to it.
Renderer::Renderer(Engine& engine, bool gpu) : impl_(std::make_unique<Impl>(engine, gpu)) {
  impl_->self = this;
  impl_->ready();
}

// Puts setup off until something calls ready(), which then runs `context` to get a GL context.
Renderer::Renderer(Engine& engine, std::function<bool()> context) : impl_(std::make_unique<Impl>(engine, true)) {
  impl_->self = this;
  impl_->context = std::move(context);
}

// After shutdown() `gpu` is false, so nothing is released twice.
Renderer::~Renderer() {
  if (impl_->initialised && impl_->gpu) impl_->release();
}

bool Renderer::Impl::ready() {
  if (!initialised) {
    // Set before anything can fail: a context that could not be made is not tried again, and later
    // calls just return false.
    initialised = true;
    if (gpu && context && !context()) gpu = false;
    // Taken only once the context is there, and the function is then dropped with whatever it
    // holds.
    if (gpu && headStartFrom) headStart = headStartFrom();
    headStartFrom = nullptr;
    // The first frame is recorded only when the head start names a file to write the record to.
    if (headStart && !headStart->impl->recordFile.empty()) {
      recorder = std::make_unique<FrameRecorder>();
      cache.adoptWarmUp(std::move(headStart->impl->warm.programs));
    }
    if (gpu) {
      // The libraries (the driver among them, with its compiler) are loaded and started by now;
      // the code that did it need not stay mapped. A head start has given it back already.
      if (!headStart) releaseCodePages({".so"});
      init();
      if (binaryFolder) cache.useProgramBinaries(*binaryFolder);
    }
  }
  return gpu;
}

// Asking this runs the setup if it has not happened yet; mayDraw() answers without it, and says
// true until the outcome is known.
bool Renderer::hasGpu() const { return impl_->ready(); }
bool Renderer::mayDraw() const { return !impl_->initialised || impl_->gpu; }
const RenderStats& Renderer::stats() const {
  // The cache keeps these two counts itself, so they are copied over at the moment of asking.
  impl_->stats.programsCompiled = impl_->cache.programsCompiled();
  impl_->stats.programsFromBinaries = impl_->cache.programsFromBinaries();
  return impl_->stats;
}

void Renderer::shutdown(Engine&) {
  if (impl_->initialised && impl_->gpu) impl_->release();
  // Marked as initialised but without a GPU, so a later ready() returns false instead of setting
  // everything up again.
  impl_->initialised = true;
  impl_->gpu = false;
}

void Renderer::Impl::init() {
  // A material without a picture samples this. 2 x 2 and drawn repeating, filtered and with its
  // mip level, as the scenes' pictures are, it needs no program object of its own (gl_cache.h:
  // each way of sampling does), and white stays exactly white whatever the filtering.
  white = std::make_shared<Image>(solidImage(2, 2, 255, 255, 255));
  standard = std::make_shared<Material>(engine.assets().load<Shader>(kStandardShader));
  magenta = Material::magenta();
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glGenBuffers(1, &overlayIbo);
  glGenBuffers(1, &instanceVbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
  // Eight floats a vertex, 32 bytes: position at 0, uv at 8, colour at 16. drawOverlay() fills
  // them in this order. Slot 1 is the normal, which the overlay has no use for.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  // The vertex array has recorded the attribute layout and the index buffer; unbinding it keeps
  // later calls from changing them.
  glBindVertexArray(0);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  softwareGl = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
               renderer.find("SwiftShader") != std::string::npos;
  // Left-handed space, front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

// The record is finished first, since that still uses the cache and the head start. It is written
// only if a frame was drawn; otherwise it would be empty.
void Renderer::Impl::release() {
  if (frameCount > 0) finishRecord();
  cache.clear();
  freeEffectTarget(effectA);
  freeEffectTarget(effectB);
  RenderTargets::release();
  discardHeadStart();
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteVertexArrays(1, &overlayVao);
  glDeleteBuffers(1, &overlayVbo);
  glDeleteBuffers(1, &overlayIbo);
  glDeleteBuffers(1, &instanceVbo);
  if (queuedBefore) glDeleteSync(queuedBefore);
  queuedBefore = nullptr;
  queuedTriangles = 0;
  sceneTarget = {};
  emptyVao = overlayVao = overlayVbo = overlayIbo = instanceVbo = 0;
}

// A recorder is only made together with a head start, so `headStart` can be followed once the
// recorder is known to exist. Both are gone afterwards, so later calls return at once.
void Renderer::Impl::finishRecord() {
  if (!recorder) return;
  GlHeadStart::Impl& h = *headStart->impl;
  FirstFrameRecord drawn;
  drawn.driver = h.driver;
  drawn.targets = built;
  drawn.draws = std::move(recorder->draws);
  recorder.reset();
  // What the main thread drew first itself: with a record of the same start, nothing.
  const auto& ahead = h.warm.drawn;
  // Counts the states the first frame used that had not been drawn ahead. If it used A, B and C,
  // and A, B and D were ahead, one is new.
  const auto fresh = std::count_if(drawn.draws.begin(), drawn.draws.end(), [&](const DrawnState& d) {
    return std::find(ahead.begin(), ahead.end(), d) == ahead.end();
  });
  engine.log().write("first frame: " + std::to_string(ahead.size()) + " draw states drawn ahead, " +
                     std::to_string(fresh) + " new");
  // A start that drew the same as the last leaves the file untouched.
  if (!h.record || h.record->targets != drawn.targets || h.record->draws != drawn.draws) drawn.write(h.recordFile);
  // Programs drawn ahead that the first frame did not ask for were for another scene or screen.
  cache.dropWarmUp();
  discardHeadStart();
}

void Renderer::Impl::noteTargets() {
  // With multisampling the scene's colour is a renderbuffer, so there is no texture to note.
  if (sceneColorTex) cache.noteTexture(sceneColorTex, {GL_RGBA8, sceneW, sceneH, 1});
  cache.noteTexture(frameTex, {GL_RGBA8, frameW, frameH, 1});
  if (shadowTex) cache.noteTexture(shadowTex, {GL_DEPTH_COMPONENT24, shadowRes, shadowRes, 1});
}

// Targets that were not taken over still belong to the head start and are deleted here.
void Renderer::Impl::discardHeadStart() {
  if (!headStart) return;
  headStart->impl->targets.release();
  headStart.reset();
}

// Made when first asked for, at the size buildTargets() set. The flag is raised even for an
// existing target, or render() would free it at the end of the frame.
RenderTexture& Renderer::Impl::effectTarget(RenderTexture& rt) {
  effectTargetsUsed = true;
  if (rt.framebuffer_) return rt;
  rt.texture_ = makeSceneTexture(rt.width_, rt.height_);
  cache.noteTexture(rt.texture_, {GL_RGBA8, rt.width_, rt.height_, 1});
  glGenFramebuffers(1, &rt.framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.texture_, 0);
  return rt;
}

void Renderer::Impl::freeEffectTarget(RenderTexture& rt) {
  glDeleteFramebuffers(1, &rt.framebuffer_);
  glDeleteTextures(1, &rt.texture_);
  // Zero is what effectTarget() takes as "not made yet".
  rt.framebuffer_ = rt.texture_ = 0;
}

void Renderer::Impl::buildTargets(const TargetRequest& request) {
  // Made ahead on the GL worker for the same screen and level: taken as they are.
  if (headStart && headStart->impl->targets.built == request && built.level < 0) {
    // Copies the GL names. The source must be emptied next, or the release further down would
    // delete the targets just taken. Requiring that nothing was built before means no older names
    // are overwritten and lost.
    static_cast<RenderTargets&>(*this) = headStart->impl->targets;
    headStart->impl->targets = {};
  } else {
    ++stats.targetBuilds;
    if (!RenderTargets::build(request)) engine.log().write("renderer: the scene buffer is incomplete");
  }
  // Targets made ahead for another size or level are of no more use.
  if (headStart) headStart->impl->targets.release();
  noteTargets();
  sceneTarget = {};
  // With multisampling `sceneTarget` stays empty, since that buffer has to be resolved before it
  // can be read.
  if (sceneColorTex) {
    // Read by effects and FXAA as it is, with no copy first.
    sceneTarget.renderer_ = self;
    sceneTarget.width_ = sceneW;
    sceneTarget.height_ = sceneH;
    sceneTarget.framebuffer_ = sceneFbo;
    sceneTarget.texture_ = sceneColorTex;
  }
  // Effect targets follow the scene's size, so old ones are dropped and made again on demand.
  for (RenderTexture* rt : {&effectA, &effectB}) {
    freeEffectTarget(*rt);
    rt->renderer_ = self;
    rt->width_ = sceneW;
    rt->height_ = sceneH;
  }
}

long long Renderer::Impl::targetBytes() const {
  // Four bytes a pixel (RGBA8, 24-bit depth is kept in 32 bits), a sample each.
  const long long scene = 4LL * sceneW * sceneH;
  // The factor 2 is colour and depth. A 1280 x 720 frame with a scene of the same size, 2 samples
  // and a 2048 shadow map comes to 3,686,400 + 14,745,600 + 16,777,216 = 35,209,216 bytes.
  long long bytes = 4LL * frameW * frameH + 2 * scene * msaa;
  if (shadowRes > 1) bytes += 4LL * shadowRes * shadowRes;
  for (const RenderTexture* rt : {&effectA, &effectB})
    if (rt->framebuffer_) bytes += scene;
  return bytes;
}

void Renderer::Impl::syncTargets() {
  Screen& s = engine.screen();
  const bool resized = s.width != frameW || s.height != frameH || s.renderHeight != built.renderHeight;
  const bool levelChanged = s.qualityLevel != seenLevel;
  // Noted even when the change is not applied now, so a postponed level does not rebuild by itself
  // later. It comes in with the next resize, because the current level is passed along.
  seenLevel = s.qualityLevel;
  if (resized || built.level < 0 || (levelChanged && s.applyExpensiveQualityChanges))
    buildTargets({s.width, s.height, s.renderHeight, s.qualityLevel});
}

void Renderer::Impl::collectCameras(std::vector<Camera*>& cams) {
  for (Component* c : engine.enabledOfType<Camera>())
    if (!c->destroyPending()) cams.push_back(static_cast<Camera*>(c));
}

void Renderer::Impl::collectListeners(std::vector<MeshRenderer*>& rs) {
  // The list is rebuilt only when the engine's component version moves. Pending destruction and
  // the mesh are checked on every call instead, outside the cached list.
  if (listenersVersion != engine.componentsVersion()) {
    listenersVersion = engine.componentsVersion();
    listeners.clear();
    for (Component* c : engine.enabledOfType<MeshRenderer>())
      if (c->gameObject().componentHooks() & kHookVisibility) listeners.push_back(static_cast<MeshRenderer*>(c));
  }
  for (MeshRenderer* r : listeners)
    if (!r->destroyPending() && r->mesh()) rs.push_back(r);
}

void Renderer::Impl::collect(std::vector<Camera*>& cams, std::vector<MeshRenderer*>& rs, FrameLights& lights) {
  collectCameras(cams);
  for (Component* c : engine.enabledOfType<MeshRenderer>())
    if (auto* r = static_cast<MeshRenderer*>(c); !c->destroyPending() && r->mesh()) rs.push_back(r);
  for (Component* c : engine.enabledOfType<Light>()) {
    if (c->destroyPending()) continue;
    auto* l = static_cast<Light*>(c);
    if (l->type == LightType::Directional) {
      // The first directional light is the sun, unless it casts no shadows and a later one does.
      // Of A without shadows, then B and C with them, B is chosen.
      if (!lights.sun || (l->shadows && !lights.sun->shadows)) lights.sun = l;
    } else if (l->intensity > 0 && (l->color.r > 0 || l->color.g > 0 || l->color.b > 0)) {
      // A lamp switched off by its intensity (brake and reversing lights at rest) adds nothing,
      // and would only cost its objects the light loop and a shader variant.
      lights.local.push_back(l);
    }
  }
  if (RenderSettings* settings = RenderSettings::of(engine)) {
    lights.ambient = settings->ambientLight;
    lights.sky = settings->skybox();
  }
  resolveLook(lights);
  // Lower depth draws first; the stable sort leaves cameras of equal depth in the order they were
  // collected.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

namespace {
// Decodes sRGB to linear and drops alpha: 0.5 becomes about 0.214.
Vec3 linear(const Color& c) {
  auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return {f(c.r), f(c.g), f(c.b)};
}
// Expects linear colour. The weights add up to 1, so white gives 1.
float luminance(const Vec3& c) { return glm::dot(c, Vec3(0.2126f, 0.7152f, 0.0722f)); }
}  // namespace

void resolveLook(FrameLights& l) {
  const Material* sky = l.sky && l.sky->shader() && !l.sky->fallback ? l.sky : nullptr;
  if (sky && sky->hasProperty("_AmbientColor")) l.ambient = sky->getColor("_AmbientColor");
  const Vec3 ambient = linear(l.ambient);
  if (sky) {
    l.skyZenith = linear(sky->getColor("_SkyTint"));
    l.skyHorizon = linear(sky->getColor("_HorizonColor"));
    l.skyGround = linear(sky->getColor("_GroundColor"));
  } else {
    l.skyZenith = l.skyHorizon = ambient;
    l.skyGround = ambient * 0.5f;
  }
  // The hemisphere keeps the sky's hues at the strength the scene asks for.
  const Vec3 up = (l.skyZenith + l.skyHorizon) * 0.5f;
  // With an ambient luminance of 0.2 and a sky of 0.4 the scale is 0.5, and the upper ambient is
  // 0.1 + 0.1 = 0.2, the strength asked for. The lower limit keeps a black sky from dividing by
  // zero.
  const float scale = luminance(ambient) / std::max(luminance(up), 1e-4f);
  l.ambientUp = ambient * 0.5f + up * (scale * 0.5f);
  l.ambientDown = l.skyGround * scale;
  if (!l.sun) return;
  // The light shines along its forward axis, so the way to the sun is the opposite.
  l.toSun = -glm::normalize(l.sun->transform().forward());
  Color c = l.sun->color;
  if (sky) {
    const Vec4 d = sky->getVector("_SunDirection");
    // A direction of about zero length cannot be normalised; the light's own then stays, and the
    // disc value in w is not taken either.
    if (glm::length(Vec3(d)) > 1e-4f) {
      l.toSun = glm::normalize(Vec3(d));
      l.sunDisc = d.w;
    }
    if (sky->hasProperty("_SunColor")) c = sky->getColor("_SunColor");
  }
  // Intensity scales the linear colour; applied before the decoding it would not be proportional.
  l.sunColor = linear(c) * l.sun->intensity;
}

// After transposing, m[i] is row i of the matrix. A point is inside when -w <= x <= w, and
// likewise for y and z, so each plane is the last row plus or minus another. The planes are not
// normalised, as intersects() needs only the sign.
Frustum::Frustum(const Mat4& vp) {
  const glm::mat4 m = glm::transpose(vp);
  planes[0] = m[3] + m[0];
  planes[1] = m[3] - m[0];
  planes[2] = m[3] + m[1];
  planes[3] = m[3] - m[1];
  planes[4] = m[3] + m[2];
  planes[5] = m[3] - m[2];
}

bool Frustum::intersects(const Bounds& b) const {
  for (const Vec4& p : planes) {
    // Takes the box's corner farthest along the plane's normal. If even that one is behind the
    // plane, the whole box is. A box near an edge of the frustum can pass without being in view,
    // but one in view is not rejected.
    const Vec3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
  }
  return true;
}

void Renderer::Impl::updateVisibility(const std::vector<Camera*>& cams, const std::vector<MeshRenderer*>& rs) {
  const Screen& s = engine.screen();
  frusta.clear();
  for (Camera* c : cams) {
    // The rectangle's z and w are fractions of the screen, giving the viewport size the aspect is
    // worked out from.
    const int w = static_cast<int>(s.width * c->rect.z), h = static_cast<int>(s.height * c->rect.w);
    frusta.emplace_back(c->projectionMatrix(c->aspectFor(w, h)) * c->viewMatrix());
  }
  seenNow.clear();
  for (MeshRenderer* r : rs) {
    const Bounds b = r->worldBounds();
    if (std::any_of(frusta.begin(), frusta.end(), [&](const Frustum& f) { return f.intersects(b); }))
      seenNow.push_back(r);
  }
  stats.visibleRenderers = static_cast<int>(seenNow.size());
  // The usual frame: the same renderers seen as last frame, each still marked visible. There is
  // no one to tell, and the list stays as it is.
  bool same = seenNow.size() == visible.size();
  // Compares position by position, so a changed order also takes the long way, which then finds
  // nobody to notify. A renderer whose visible flag was cleared since last frame counts as a
  // change.
  for (size_t i = 0; same && i < seenNow.size(); ++i) same = visible[i].get() == seenNow[i] && seenNow[i]->isVisible();
  if (same) return;
  // Hooks run component code that may destroy renderers, so each entry is looked up through its
  // Ref just before use and skipped when null.
  std::vector<Ref<MeshRenderer>> now(seenNow.begin(), seenNow.end());
  // Left the view (or went away): invisible. Entered: visible.
  std::unordered_set<const MeshRenderer*> seen;
  // These pointers are only compared, never followed.
  for (auto& ref : now) seen.insert(ref.get());
  for (auto& ref : visible)
    if (MeshRenderer* r = ref.get(); r && r->isVisible() && !seen.count(r)) notifyVisibility(*r, false);
  for (auto& ref : now)
    if (MeshRenderer* r = ref.get(); r && !r->isVisible()) notifyVisibility(*r, true);
  visible = std::move(now);
}

void Renderer::render(Engine& e) {
  Impl& m = *impl_;
  if (!m.ready()) {
    // Nothing is drawn: only renderers whose object has a visibility hook need the view test.
    m.headlessCams.clear();
    m.headlessRenderers.clear();
    m.collectCameras(m.headlessCams);
    m.collectListeners(m.headlessRenderers);
    m.updateVisibility(m.headlessCams, m.headlessRenderers);
    return;
  }
  // Done at the start of the second frame, so the record also takes in the overlay drawn after the
  // first render().
  if (m.frameCount > 0) m.finishRecord();
  std::vector<Camera*> cams;
  std::vector<MeshRenderer*> rs;
  FrameLights lights;
  m.collect(cams, rs, lights);
  m.updateVisibility(cams, rs);

  // Must come before anything reads the scene's size or framebuffer, as both may change here.
  m.syncTargets();
  m.effectTargetsUsed = false;
  m.stats.cameras = static_cast<int>(cams.size());
  m.stats.drawCalls = 0;
  m.stats.sceneWidth = m.sceneW;
  m.stats.sceneHeight = m.sceneH;
  m.stats.batches = 0;
  m.stats.handovers = 0;
  const QualityLevel& q = qualityLevel(e.screen().qualityLevel);
  glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
  glViewport(0, 0, m.sceneW, m.sceneH);
  // A clear obeys the scissor and the depth mask, so both are reset first; state left from the
  // last frame could otherwise keep part of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The cameras are handed the result, so shadows are drawn before them.
  const ShadowState shadow = m.shadowPass(cams, rs, lights, q);
  RenderTexture* picture = nullptr;
  // The last camera's result is what gets presented; with no cameras it stays null. The final
  // argument tells a camera that it is the last.
  for (size_t i = 0; i < cams.size(); ++i) picture = m.renderCamera(*cams[i], rs, lights, shadow, q, i + 1 == cams.size());
  m.present(picture, q);
  // No effect ran this frame, so the memory is given back; it is counted only afterwards.
  if (!m.effectTargetsUsed) {
    m.freeEffectTarget(m.effectA);
    m.freeEffectTarget(m.effectB);
  }
  m.stats.targetBytes = m.targetBytes();
  // Every 300th frame, about every five seconds at 60 frames a second.
  if (++m.frameCount % 300 == 0) m.cache.purge();
}

void Renderer::drawOverlay(const Overlay& overlay) {
  Impl& m = *impl_;
  if (!m.ready() || overlay.quads().empty() || !m.frameFbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, m.frameFbo);
  glViewport(0, 0, m.frameW, m.frameH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over an opaque 1 gives 0.5 + 1 * 0.5 = 1. Weighting it like the
  // colours would give 0.75 and leave the frame partly transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.overlayIbo);
  // Runs of quads with the same image go in one draw; the order of the list is kept.
  const auto& quads = overlay.quads();
  std::vector<float> v;
  std::vector<uint32_t> idx;
  GLuint program = 0;
  for (size_t i = 0; i < quads.size();) {
    const Image* img = quads[i].image.get();
    v.clear();
    idx.clear();
    size_t j = i;
    for (; j < quads.size() && quads[j].image.get() == img; ++j) {
      const OverlayQuad& q = quads[j];
      // Eight floats make a vertex, so the second quad of a run starts at 4 and uses 4, 5, 6 and
      // 4, 6, 7.
      const auto base = static_cast<uint32_t>(v.size() / 8);
      for (int k = 0; k < 4; ++k)
        v.insert(v.end(), {q.corners[k].x, q.corners[k].y, q.uvs[k].x, q.uvs[k].y, q.tint.r, q.tint.g, q.tint.b, q.tint.a});
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A missing image, or one with fewer bytes than its size needs, falls back to the white
    // picture and shows as plain tint.
    const bool usable = img && !img->empty() && img->rgba.size() >= static_cast<size_t>(img->width) * img->height * 4;
    // A picture moved or repeated inside its rectangle (texture offset and scale) wraps round;
    // one drawn once stays clamped, so its edges do not bleed in from the opposite side.
    bool wraps = false;
    for (size_t k = i; k < j; ++k)
      for (const Vec2& uv : quads[k].uvs) wraps = wraps || uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1;
    // A program object per way of sampling (GlCache::program says why).
    GlProgram& p = m.cache.builtin("overlay", builtin_shaders::kOverlay, "",
                                   usable ? GlCache::samplingKey(*img, wraps, true) : GlCache::samplingKey(*m.white, false, false));
    // `program` starts at 0, which no linked program has, so the first run sets the uniforms too;
    // later runs do so only on a switch.
    if (p.id != program) {
      program = p.id;
      glUseProgram(p.id);
      glUniform2f(p.loc("u_screen"), static_cast<float>(m.frameW), static_cast<float>(m.frameH));
      glUniform1i(p.loc("u_tex"), 0);
    }
    glBindTexture(GL_TEXTURE_2D, usable ? m.cache.texture(quads[i].image, wraps, true) : m.cache.texture(m.white, false, false));
    // Fresh storage for each run, so the driver need not wait for an earlier draw still reading
    // the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    m.drawn(DrawKind::Elements, static_cast<GLsizei>(idx.size()));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++m.stats.drawCalls;
    i = j;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives an empty image when there is no GPU or no frame buffer yet. Reading back waits for the GPU
// to finish the frame.
Image Renderer::readPixels() {
  Impl& m = *impl_;
  Image img;
  if (!m.ready() || !m.frameFbo) return img;
  img.width = m.frameW;
  img.height = m.frameH;
  std::vector<uint8_t> rows(static_cast<size_t>(m.frameW) * m.frameH * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, m.frameFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m.frameW, m.frameH, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  img.rgba.resize(rows.size());
  const size_t stride = static_cast<size_t>(m.frameW) * 4;
  // GL returns the bottom row first and images start at the top, so rows are swapped: with a
  // height of 3, row 0 comes from row 2.
  for (int y = 0; y < m.frameH; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(m.frameH - 1 - y) * stride], stride);
  return img;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  Image img = readPixels();
  if (img.empty()) {
    error = "nothing has been rendered";
    return false;
  }
  return writePng(img, file, error);
}

void Renderer::present(int drawableW, int drawableH) {
  Impl& m = *impl_;
  if (!m.ready() || !m.frameFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes are copied pixel for pixel; otherwise the frame is stretched with smoothing,
  // without keeping its shape.
  glBlitFramebuffer(0, 0, m.frameW, m.frameH, 0, 0, drawableW, drawableH, GL_COLOR_BUFFER_BIT,
                    drawableW == m.frameW && drawableH == m.frameH ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::finish() {
  // Blocks until GL has carried out everything sent so far.
  if (impl_->ready()) glFinish();
}

// Has an effect only before the first ready(), which is where the function is called.
void Renderer::takeHeadStart(std::function<std::unique_ptr<GlHeadStart>()> from) {
  impl_->headStartFrom = std::move(from);
}

void Renderer::keepProgramBinaries(const std::filesystem::path& folder) {
  // Kept for ready() if setup is still to come, and passed on at once if it is done.
  impl_->binaryFolder = folder;
  if (impl_->initialised && impl_->gpu) impl_->cache.useProgramBinaries(folder);
}

void Renderer::blit(RenderTexture& source, RenderTexture& destination, Material* material) {
  if (impl_->ready()) impl_->blit(source, destination, material);
}

void blit(RenderTexture& source, RenderTexture& destination, Material* material) {
  // A texture no renderer has set up has a null `renderer_`, and the call does nothing.
  if (source.renderer_) source.renderer_->blit(source, destination, material);
}

}  // namespace bp

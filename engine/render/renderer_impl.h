#pragma once
// The renderer's state, shared by its source files (includes GL; internal).

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object_ref.h"
#include "engine/render/camera.h"
#include "engine/render/gl_cache.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace bp {

inline constexpr int kMaxLights = 8;
inline constexpr GLint kShadowUnit = 7;
// Triangles a software GL is given before the renderer waits for the batch before: it keeps each
// queued triangle's setup (a few hundred bytes) until it has drawn it, so a whole frame queued at
// once held ~25 MB at 1280 x 720.
inline constexpr long kTrianglesPerBatch = 2000;

// What one frame's cameras share: the lights and the scene's look.
struct FrameLights {
  Color ambient{0.35f, 0.38f, 0.45f, 1};
  Material* sky = nullptr;
  Light* sun = nullptr;
  std::vector<Light*> local;  // point and spot
  // As shaded (linear): the sun follows the sky where the sky names a sun direction and colour;
  // ambient light from above and below takes the sky's colours at the scene's ambient strength.
  Vec3 toSun{0, 1, 0};
  Vec3 sunColor{0, 0, 0};
  float sunDisc = 0;  // the sky's sun disc size (0: none)
  Vec3 ambientUp{0}, ambientDown{0}, skyZenith{0}, skyHorizon{0}, skyGround{0};
};

// Works out the shaded sun and sky light of a frame from its sun, sky and ambient colour.
void resolveLook(FrameLights& lights);

struct ShadowState {
  bool on = false;
  Mat4 matrix{1.0f};  // world to shadow-map texture space
  Mat4 viewProj{1.0f};
};

// Builds a frustum test from a view-projection matrix.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp);
  bool intersects(const Bounds& b) const;
};

struct Renderer::Impl {
  Impl(Engine& e, bool gpu) : engine(e), gpu(gpu), cache(e.log()) {}

  Engine& engine;
  bool gpu;
  // Set up on first need (ready()): the context may come later than the renderer.
  std::function<bool()> context;
  bool initialised = false;
  std::optional<std::filesystem::path> binaryFolder;
  GlCache cache;
  Renderer* self = nullptr;
  RenderStats stats;

  // Targets: the scene buffer (render scale or render height, MSAA), the frame (screen size), effect ping-pong.
  int frameW = 0, frameH = 0, sceneW = 0, sceneH = 0, msaa = 1;
  int sceneHeightAsked = 0;  // Screen::renderHeight the targets were built for
  GLuint frameFbo = 0, frameTex = 0;
  // Without multisampling the scene's colour is a texture (`sceneTarget`) that effects and FXAA
  // read as it is; with it, a multisampled buffer resolved first.
  GLuint sceneFbo = 0, sceneColorRb = 0, sceneColorTex = 0, sceneDepthRb = 0;
  RenderTexture sceneTarget, effectA, effectB;
  // Effect targets get their storage when something first draws into them and give it back after
  // a frame in which nothing did: most scenes run no effect, and the pair costs two scene buffers.
  bool effectTargetsUsed = false;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowRes = 0;
  GLuint emptyVao = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  GLuint instanceVbo = 0;
  // Where the GL draws on the CPU (llvmpipe, softpipe, SwiftShader): queued work is bounded.
  bool softwareGl = false;
  long queuedTriangles = 0;
  GLsync queuedBefore = nullptr;  // the end of the batch handed over before the current one
  std::vector<float> instanceData;
  std::shared_ptr<Image> white;
  std::shared_ptr<Material> standard, magenta;

  int seenLevel = -1;  // the Screen quality level last acted on
  int targetLevel = -1;  // the level whose expensive settings the targets were built for
  int frameCount = 0;
  std::vector<Ref<MeshRenderer>> visible;  // renderers seen last frame
  std::vector<Frustum> frusta;             // the visibility pass's, kept to spare allocations
  std::vector<MeshRenderer*> seenNow;
  // Without a GPU: the enabled renderers whose object has a visibility hook, as of the engine's
  // components version `listenersVersion`.
  std::vector<MeshRenderer*> listeners;
  std::uint64_t listenersVersion = ~std::uint64_t(0);
  std::vector<Camera*> headlessCams;  // the frame's, kept to spare allocations
  std::vector<MeshRenderer*> headlessRenderers;

  // Sets GL up the first time it is asked; whether there is a GPU to draw with.
  bool ready();
  void init();
  void release();
  void syncTargets();
  void buildTargets(int level);
  long long targetBytes() const;
  // Gives an effect target its storage (if it has none yet) and marks it used this frame.
  RenderTexture& effectTarget(RenderTexture& rt);
  void freeEffectTarget(RenderTexture& rt);

  void collect(std::vector<Camera*>& cams, std::vector<MeshRenderer*>& rs, FrameLights& lights);
  void collectCameras(std::vector<Camera*>& cams);
  void collectListeners(std::vector<MeshRenderer*>& rs);
  void updateVisibility(const std::vector<Camera*>& cams, const std::vector<MeshRenderer*>& rs);
  ShadowState shadowPass(const std::vector<Camera*>& cams, const std::vector<MeshRenderer*>& rs,
                         const FrameLights& lights, const QualityLevel& q);
  // Returns the effect target holding the camera's finished picture when `last` (no camera draws
  // after it) and it covers the whole scene buffer, so that nothing copies it back; else null.
  RenderTexture* renderCamera(Camera& cam, const std::vector<MeshRenderer*>& rs, const FrameLights& lights,
                              const ShadowState& shadow, const QualityLevel& q, bool last);
  void drawSky(Material& sky, const Mat4& viewProj, const Vec3& camPos, const FrameLights& lights);
  // Draws `batch` (renderers of one mesh, material and shadow variant): one renderer as it is, several
  // in one instanced draw (only renderers no point or spot light reaches are batched).
  void drawRenderers(const std::vector<MeshRenderer*>& batch, const Mat4& viewProj, const Vec3& camPos,
                     const FrameLights& lights, const ShadowState& shadow, const QualityLevel& q);
  // One instanced draw of `g` for every renderer of `batch` (pose, normal matrix, tint each).
  void drawInstanced(const std::vector<MeshRenderer*>& batch, GlMesh& g);
  // After a draw of `triangles`: on a software GL, every kTrianglesPerBatch the work so far is
  // handed over and the batch before it waited for, so at most two batches are held.
  void queued(long triangles);
  RenderTexture* runEffects(Camera& cam, const Vec4& viewport, bool keepOutput);
  // Into the frame: `picture` (a finished effect output) or the scene buffer.
  void present(RenderTexture* picture);
  void applyMaterial(GlProgram& p, const Material& m, const Color& tint, int firstUnit);
  GLuint textureOf(const std::shared_ptr<Texture>& t);
  // How the textures applyMaterial binds from `firstUnit` on are sampled, as a draw state part.
  uint64_t materialState(const Material& m, int firstUnit) const;
  void blit(RenderTexture& src, RenderTexture& dst, Material* m);
};

}  // namespace bp

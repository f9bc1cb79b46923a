#pragma once
// The renderer's state, shared by its source files (includes GL; internal).

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object_ref.h"
#include "engine/render/camera.h"
#include "engine/render/first_frame_record.h"
#include "engine/render/gl_cache.h"
#include "engine/render/gl_head_start.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/render_targets.h"
#include "engine/render/renderer.h"

namespace bp {

inline constexpr int kMaxLights = 8;
inline constexpr GLint kShadowUnit = 7;
// Triangles a software GL is given before the renderer waits for the batch before: it keeps each
// queued triangle's setup (a few hundred bytes) until it has drawn it, so a whole frame queued at
// once held ~25 MB at 1280 x 720. Each hand-over wakes all the driver's threads, so batches much
// smaller than this cost more CPU in waking than they save in memory (at 2,000, a fifth more).
inline constexpr long kTrianglesPerBatch = 16000;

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

struct Renderer::Impl : RenderTargets {
  Impl(Engine& e, bool gpu) : engine(e), gpu(gpu), cache(e.log()) {}

  Engine& engine;
  bool gpu;
  // Set up on first need (ready()): the context may come later than the renderer.
  std::function<bool()> context;
  bool initialised = false;
  std::optional<std::filesystem::path> binaryFolder;
  // Where the GL work done ahead of the first frame comes from, asked once GL is set up, and
  // what it gave until the first frame's targets are built (gl_head_start.h).
  std::function<std::unique_ptr<GlHeadStart>()> headStartFrom;
  std::unique_ptr<GlHeadStart> headStart;
  // Notes the first frame's draw states, where a head start keeps a record of them; the record
  // is written (when it changed) as the second frame begins, or at the end.
  std::unique_ptr<FrameRecorder> recorder;
  GlCache cache;
  Renderer* self = nullptr;
  RenderStats stats;

  // The frame, scene and shadow buffers are the RenderTargets part; the scene's colour as effects
  // see it, and the effect ping-pong:
  RenderTexture sceneTarget, effectA, effectB;
  // Effect targets get their storage when something first draws into them and give it back after
  // a frame in which nothing did: most scenes run no effect, and the pair costs two scene buffers.
  bool effectTargetsUsed = false;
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
  // Takes the targets made ahead when they are for `request`, else builds them.
  void buildTargets(const TargetRequest& request);
  // Deletes what the head start holds that was not taken.
  void discardHeadStart();
  // Before each draw of `count` vertices: the recorder notes its state. A draw of none has the
  // driver build nothing.
  void drawn(DrawKind kind, GLsizei count) {
    if (recorder && count > 0) recorder->note(kind, cache);
  }
  void finishRecord();
  // The texture shapes of the targets, for the recorder.
  void noteTargets();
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
  void present(RenderTexture* picture, const QualityLevel& q);
  void applyMaterial(GlProgram& p, const Material& m, const Color& tint, int firstUnit);
  GLuint textureOf(const std::shared_ptr<Texture>& t);
  // How the textures applyMaterial binds from `firstUnit` on are sampled, as a draw state part.
  uint64_t materialState(const Material& m, int firstUnit) const;
  void blit(RenderTexture& src, RenderTexture& dst, Material* m);
};

}  // namespace bp

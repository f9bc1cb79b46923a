#pragma once
// The 3D renderer: a subsystem that draws every enabled camera in depth order (frame step 7),
// sends the visibility hooks, runs each camera's image effects, and draws the UI's overlay on
// top. It needs a current GL ES 3.0 context (the platform makes one: a window or an offscreen
// EGL surface; GL is set up the first time it is needed, so the context may come after the
// renderer) unless it is made without one (`gpu` false), in which case it only works out
// visibility, so that headless runs see the same became-visible/invisible events: only for
// renderers whose object has a component with a visibility hook (no one else would notice).
//
// Everything is drawn into the renderer's own frame buffer of Screen size; present() copies it to
// a window, readPixels() and saveScreenshot() read it back.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/render/image.h"
#include "engine/render/overlay.h"
#include "engine/render/render_texture.h"

namespace bp {

class Engine;
class GlHeadStart;
class Material;
class TypeRegistry;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int batches = 0;  // instanced draws among drawCalls, each standing for several renderers
  int handovers = 0;  // times a software GL was handed the frame's work so far, to bound what it holds
  int shadowCasters = 0;
  int visibleRenderers = 0;
  int sceneWidth = 0, sceneHeight = 0;  // the buffer the 3D view was drawn into
  // What the frame, scene, shadow and effect buffers held at the end of the frame, as stored.
  long long targetBytes = 0;
  // Since the start: GL programs compiled from source, and linked from binaries kept by a run before.
  int programsCompiled = 0, programsFromBinaries = 0;
  // Since the start: times the frame, scene and shadow buffers were built here rather than taken
  // as made ahead (Renderer::takeHeadStart).
  int targetBuilds = 0;
};

class Renderer : public Subsystem {
 public:
  Renderer(Engine& engine, bool gpu);
  // A renderer whose GL context may still be on its way: `context` is asked, the first time GL
  // is needed (the first frame, or hasGpu()), whether one is now current on this thread; GL is
  // set up then, or, if none came, the renderer works as one made without a GPU.
  Renderer(Engine& engine, std::function<bool()> context);
  ~Renderer() override;

  bool hasGpu() const;
  // False once it is known that no GPU came (or none was asked for): nothing will be drawn. Asks
  // no context, so it can be called before the first frame.
  bool mayDraw() const;

  void render(Engine&) override;
  void shutdown(Engine&) override;

  // Draws the UI's quads over the 3D view, in order, alpha-blended, in pixels from the
  // bottom-left corner of the screen. Call it from a render hook that runs after this one.
  void drawOverlay(const Overlay& overlay);

  // The frame as last drawn, rows from the top (empty without a GPU).
  Image readPixels();
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
  // Copies the frame to the default framebuffer of `drawableW` x `drawableH` (a window).
  void present(int drawableW, int drawableH);
  // Waits until GL has done everything asked of it so far.
  void finish();
  // Keeps the linked shader programs in `folder` as the driver's binaries, and links from them on
  // later runs (where the driver can; see program_binary_cache.h).
  void keepProgramBinaries(const std::filesystem::path& folder);
  // GL work done ahead in the same context (gl_head_start.h): `from` is asked once, when GL is
  // set up, after the context came; what fits the first frame is used, the rest deleted.
  void takeHeadStart(std::function<std::unique_ptr<GlHeadStart>()> from);

  const RenderStats& stats() const;

  // Image effects: the full-screen pass behind blit().
  void blit(RenderTexture& source, RenderTexture& destination, Material* material);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Registers the render components (Camera, Light, MeshRenderer, RenderSettings, Animation,
// SunShafts) and the asset loaders (meshes, shaders, materials, textures).
void registerRenderTypes(TypeRegistry& types);
void registerRenderAssets(class Assets& assets);

}  // namespace bp

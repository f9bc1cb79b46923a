#pragma once
// The buffers a frame is drawn into: the frame (screen size), the scene buffer (render scale or
// render height, multisampled at levels with MSAA) and the sun's shadow map. Internal to the
// renderer (includes GL). Built on the GL worker ahead of the first frame where the screen and
// level are known (gl_head_start.h), or by the renderer when they change.

#include <GLES3/gl3.h>

namespace bp {

// What a set of targets is built for: the frame's size, Screen::renderHeight and a quality level.
struct TargetRequest {
  int width = 0, height = 0, renderHeight = 0, level = 0;
  bool operator==(const TargetRequest&) const = default;
};

struct RenderTargets {
  TargetRequest built{0, 0, 0, -1};  // level -1: nothing built yet
  int frameW = 0, frameH = 0, sceneW = 0, sceneH = 0, msaa = 1;
  GLuint frameFbo = 0, frameTex = 0;
  // Without multisampling the scene's colour is a texture that effects and FXAA read as it is;
  // with it, a multisampled buffer resolved first.
  GLuint sceneFbo = 0, sceneColorRb = 0, sceneColorTex = 0, sceneDepthRb = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowRes = 0;

  // (Re)builds every target for `request`, keeping the shadow map where its size stays; false
  // when the scene buffer is incomplete. Leaves no framebuffer bound.
  bool build(const TargetRequest& request);
  void release();
};

// A colour texture of w x h, sampled linearly (FXAA scales it to the frame) and clamped.
GLuint makeSceneTexture(int w, int h);

}  // namespace bp

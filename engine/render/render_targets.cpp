/*
 * Turns a requested screen size, render height and quality level into GL framebuffers for the
 * scene, the finished frame and the shadow map. build() can be called again on the same object: it
 * reuses the framebuffer names, replaces the scene's colour buffer and reallocates the shadow map
 * only when its size changes. release() returns the object to its unbuilt state. Both need a
 * current GL context.
 */
#include "engine/render/render_targets.h"

#include <algorithm>

#include "engine/render/quality.h"

namespace bp {

// Allocates storage without filling it and leaves the texture bound. There is one level only, so
// the minifying filter must not be GL's default, which expects mip levels.
GLuint makeSceneTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

bool RenderTargets::build(const TargetRequest& request) {
  const QualityLevel& q = qualityLevel(request.level);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The GPU's limit wins: a level asking for 4 samples where GL offers 1 takes the single-sample
  // path below.
  msaa = std::clamp(q.msaa, 1, std::max(1, static_cast<int>(maxSamples)));
  frameW = std::max(1, request.width);
  frameH = std::max(1, request.height);
  if (request.renderHeight > 0) {
    // A chosen render height, the width keeping the window's shape, within what GL can hold.
    // Beyond 1080 or twice the window's height a taller buffer only costs memory.
    GLint maxSide = 4096;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    const double aspect = static_cast<double>(frameW) / frameH;
    // Dividing by the aspect keeps the width within the limit too. For a 1920 x 1080 window and a
    // limit of 4096 the candidates are 4096, 2304 and 2160, so 2160 is the tallest; a request for
    // 720 gives a scene of 1280 x 720.
    const double tallest = std::min({static_cast<double>(maxSide), maxSide / aspect, std::max(1080.0, 2.0 * frameH)});
    sceneH = std::clamp(request.renderHeight, 1, static_cast<int>(tallest));
    sceneW = std::clamp(static_cast<int>(sceneH * aspect + 0.5), 1, static_cast<int>(maxSide));
  } else {
    // An MSAA buffer resolves straight into the frame, which needs one of its own size.
    const float scale = msaa > 1 ? 1.0f : q.renderScale;
    // Rounded to the nearest pixel: 1280 x 720 at a scale of 0.75 becomes 960 x 540.
    sceneW = std::max(1, static_cast<int>(frameW * scale + 0.5f));
    sceneH = std::max(1, static_cast<int>(frameH * scale + 0.5f));
  }

  if (!frameTex) glGenTextures(1, &frameTex);
  glBindTexture(GL_TEXTURE_2D, frameTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frameW, frameH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  if (!frameFbo) glGenFramebuffers(1, &frameFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTex, 0);

  if (!sceneDepthRb) glGenRenderbuffers(1, &sceneDepthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthRb);
  // Depth must have the same sample count as the colour buffer or the framebuffer is incomplete; 0
  // samples matches a plain texture.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa > 1 ? msaa : 0, GL_DEPTH_COMPONENT24, sceneW, sceneH);
  if (!sceneFbo) glGenFramebuffers(1, &sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  // The last build may have used the other kind of colour buffer, so both are dropped; GL ignores
  // the name 0.
  glDeleteRenderbuffers(1, &sceneColorRb);
  glDeleteTextures(1, &sceneColorTex);
  sceneColorRb = sceneColorTex = 0;
  if (msaa > 1) {
    glGenRenderbuffers(1, &sceneColorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, sceneW, sceneH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb);
  } else {
    sceneColorTex = makeSceneTexture(sceneW, sceneH);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColorTex, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthRb);
  // Checked here, while the scene framebuffer is still bound.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Levels without shadows get a 1 x 1 map, so a depth texture exists at every level. `shadowRes`
  // starts at 0, which makes the first build allocate it.
  const int res = std::max(1, q.shadows ? q.shadowResolution : 1);
  if (res != shadowRes) {
    shadowRes = res;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shader's lookup returns the result of the depth test instead of the
    // depth, and linear filtering blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing to and reading from colour are switched off. The
    // framebuffer remembers this.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Keeps the values as asked for, not as clamped: the renderer compares them with the screen, and
  // a clamped render height would look like a change every frame.
  built = request;
  return complete;
}

// Names that are 0 are ignored, so a partly built or empty object can be released. The reset
// brings `built.level` back to -1.
void RenderTargets::release() {
  glDeleteFramebuffers(1, &frameFbo);
  glDeleteTextures(1, &frameTex);
  glDeleteFramebuffers(1, &sceneFbo);
  glDeleteRenderbuffers(1, &sceneColorRb);
  glDeleteTextures(1, &sceneColorTex);
  glDeleteRenderbuffers(1, &sceneDepthRb);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteTextures(1, &shadowTex);
  *this = RenderTargets{};
}

}  // namespace bp

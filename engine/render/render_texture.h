#pragma once
// An image on the GPU that can be drawn into: what image effects receive (the camera's rendered
// picture) and draw into. Made and owned by the renderer; effects only pass them to blit().

#include "engine/core/math.h"

namespace bp {

class Renderer;
class Material;

class RenderTexture {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  Renderer& renderer() const { return *renderer_; }

  // --- the renderer's ---
  Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, texture_ = 0;
};

// Draws `source` into all of `destination` with a full-screen triangle through `material` (its
// shader sees the source as "_MainTex"), or copies it when `material` is null.
void blit(RenderTexture& source, RenderTexture& destination, Material* material = nullptr);

}  // namespace bp

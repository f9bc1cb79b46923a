#pragma once
// The screen-space layer's draw list. The UI fills it during the frame (from its render hook,
// which runs after the 3D renderer's); the renderer draws it over the 3D view in order, with
// alpha blending, then clears it. Coordinates are pixels from the bottom-left corner.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace bp {

struct OverlayQuad {
  std::array<Vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right (clockwise)
  std::array<Vec2, 4> uvs{Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};  // image rows from the top
  Color tint = Color::white();
  std::shared_ptr<const Image> image;  // nullptr: a plain tint-coloured quad
};

class Overlay {
 public:
  void add(OverlayQuad q) { quads_.push_back(std::move(q)); }
  const std::vector<OverlayQuad>& quads() const { return quads_; }
  void clear() { quads_.clear(); }

 private:
  std::vector<OverlayQuad> quads_;
};

}  // namespace bp

#pragma once
// A UI rectangle (UiImage: Image is the pixel buffer of engine/render) filled with a sprite (a texture asset) or, without one, plain colour; tinted by
// its colour (alpha blends it with what is behind). textureOffset and textureScale move and
// repeat the picture inside the rectangle, as a material's offset would.
//
// Nine-slice: with a `border` (left, bottom, right, top, in sprite pixels) the corners keep their
// size and the edges and middle stretch, so one small rounded picture serves panels of any size.
// A border is drawn `borderScale` layout units per sprite pixel (and shrinks to fit a small rect).

#include "engine/core/assets.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace bp {

class UiImage : public Graphic {
  BP_COMPONENT(UiImage)
 public:
  AssetRef<Texture> sprite;
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  Vec4 border{0, 0, 0, 0};
  float borderScale = 1;

  void setSprite(AssetRef<Texture> s) { sprite = std::move(s); }

  void draw(Overlay& out) override;
  static void describe(TypeBuilder& t);

 private:
  void drawSliced(Overlay& out, const std::array<Vec3, 4>& corners, Vec2 size);
  bool warned_ = false;
};

}  // namespace bp

/*
 * Turns a rectangle into overlay quads: one for a plain colour or a simple picture, up to nine
 * when a border is set. Corners come from the rectangle's world corners, so the picture follows
 * its rotation and scale. A sprite without pixels falls back to the plain quad.
 */
#include "engine/ui/ui_image.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/overlay.h"
#include "engine/ui/rect_transform.h"

namespace bp {

void UiImage::draw(Overlay& out) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  OverlayQuad q;
  const auto c = rt->worldCorners();
  for (int i = 0; i < 4; ++i) q.corners[i] = Vec2(c[i]);
  q.tint = drawColor();
  if (sprite) {
    // This path maps the whole picture through the border and leaves textureOffset and
    // textureScale unused.
    if (sprite->image && !sprite->image->empty() && border != Vec4(0)) {
      drawSliced(out, c, rt->size());
      return;
    }
    if (sprite->image && !sprite->image->empty()) {
      q.image = sprite->image;
      // Texture space with v up, then back to image rows from the top.
      const Vec2 base[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int i = 0; i < 4; ++i) {
        const Vec2 uv = base[i] * textureScale + textureOffset;
        q.uvs[i] = Vec2(uv.x, 1.0f - uv.y);
      }
    } else if (!warned_) {
      // Drawing repeats, so the message is logged once per component.
      warned_ = true;
      log().write("ui: UiImage on '" + gameObject().name() + "': sprite '" + sprite.name +
                  "' has no pixels; drawing plain colour");
    }
  }
  out.add(std::move(q));
}

void UiImage::drawSliced(Overlay& out, const std::array<Vec3, 4>& c, Vec2 size) {
  const Image& img = *sprite->image;
  const Vec2 imgSize(static_cast<float>(img.width), static_cast<float>(img.height));
  // Border widths in layout units, shrunk together when the rect is smaller than two borders.
  Vec2 lo = Vec2(border.x, border.y) * borderScale, hi = Vec2(border.z, border.w) * borderScale;
  for (int a = 0; a < 2; ++a) {
    const float need = lo[a] + hi[a];
    // Both borders shrink by the same factor: widths 20 and 40 in a size of 30 need 60, so they
    // become 10 and 20 and the middle vanishes.
    if (need > size[a] && need > 0) {
      lo[a] *= size[a] / need;
      hi[a] *= size[a] / need;
    }
  }
  const float xs[4] = {0, lo.x, size.x - hi.x, size.x}, ys[4] = {0, lo.y, size.y - hi.y, size.y};
  // Cuts in the texture use the unshrunk border: 8 pixels of a 32 pixel wide image cut at u =
  // 0.25.
  const float us[4] = {0, border.x / imgSize.x, 1 - border.z / imgSize.x, 1};
  const float vs[4] = {0, border.y / imgSize.y, 1 - border.w / imgSize.y, 1};  // v up
  // World steps per layout unit along the bottom and left edges; an empty side gets a zero step
  // instead of a division by zero.
  const Vec2 origin(c[0]), ax = size.x > 0 ? (Vec2(c[3]) - origin) / size.x : Vec2(0),
                           ay = size.y > 0 ? (Vec2(c[1]) - origin) / size.y : Vec2(0);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips strips without area, such as a zero border or a squeezed-out middle.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      OverlayQuad q;
      q.tint = drawColor();
      q.image = sprite->image;
      const int ix[4] = {i, i, i + 1, i + 1}, iy[4] = {j, j + 1, j + 1, j};  // bl, tl, tr, br
      for (int k = 0; k < 4; ++k) {
        q.corners[k] = origin + ax * xs[ix[k]] + ay * ys[iy[k]];
        q.uvs[k] = Vec2(us[ix[k]], 1.0f - vs[iy[k]]);
      }
      out.add(std::move(q));
    }
}

void UiImage::describe(TypeBuilder& t) {
  Graphic::describe(t);
  t.field("sprite", &UiImage::sprite)
      .field("textureOffset", &UiImage::textureOffset)
      .field("textureScale", &UiImage::textureScale)
      .field("border", &UiImage::border)
      .field("borderScale", &UiImage::borderScale);
}

}  // namespace bp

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
    if (sprite->image && !sprite->image->empty()) {
      q.image = sprite->image;
      // Texture space with v up, then back to image rows from the top.
      const Vec2 base[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int i = 0; i < 4; ++i) {
        const Vec2 uv = base[i] * textureScale + textureOffset;
        q.uvs[i] = Vec2(uv.x, 1.0f - uv.y);
      }
    } else if (!warned_) {
      warned_ = true;
      log().write("ui: UiImage on '" + gameObject().name() + "': sprite '" + sprite.name +
                  "' has no pixels; drawing plain colour");
    }
  }
  out.add(std::move(q));
}

void UiImage::describe(TypeBuilder& t) {
  Graphic::describe(t);
  t.field("sprite", &UiImage::sprite)
      .field("textureOffset", &UiImage::textureOffset)
      .field("textureScale", &UiImage::textureScale);
}

}  // namespace bp

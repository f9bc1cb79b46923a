#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/overlay.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_transform.h"

namespace bp {

void Text::draw(Overlay& out) {
  RectTransform* rt = rectTransform();
  FontCache* fonts = engine().service<FontCache>();
  if (!rt || !fonts || text.empty()) return;
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
  const Vec2 mn = rt->rectMin(), mx = rt->rectMax();
  // Clamped in floating point first: a rectangle of any size (or none) is a valid int width.
  const float width = std::floor(mx.x - mn.x);
  const int wrapWidth = !wrap ? 0 : width >= 1.0f && width <= 16384.0f ? static_cast<int>(width) : width > 16384.0f ? 16384 : 1;
  auto img = fonts->render(font, fontSize, text, wrapWidth, static_cast<TextAlign>(column));
  if (!img) return;
  const Vec2 sz(static_cast<float>(img->width), static_cast<float>(img->height));
  Vec2 at;  // bottom-left of the picture in the rectangle's space
  at.x = column == 0 ? mn.x : column == 1 ? (mn.x + mx.x - sz.x) * 0.5f : mx.x - sz.x;
  at.y = row == 0 ? mx.y - sz.y : row == 1 ? (mn.y + mx.y - sz.y) * 0.5f : mn.y;
  // Whole pixels keep unturned, unscaled glyphs crisp.
  at = glm::floor(at + Vec2(0.5f));
  const Mat4& m = transform().localToWorldMatrix();
  auto world = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
  OverlayQuad q;
  q.corners = {world(at.x, at.y), world(at.x, at.y + sz.y), world(at.x + sz.x, at.y + sz.y),
               world(at.x + sz.x, at.y)};
  q.tint = drawColor();
  q.image = std::move(img);
  out.add(std::move(q));
}

void Text::describe(TypeBuilder& t) {
  Graphic::describe(t);
  t.field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap);
}

}  // namespace bp

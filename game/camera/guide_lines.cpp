/*
 * Turns the reversing camera's ground points into coloured lines on the overlay. draw takes the
 * picture rectangle, edges and marks from the ReversingCamera, draws the frame, projects the
 * points through that camera into the picture, and cuts each piece with clip before adding it. It
 * computes no path itself, and draws nothing while the camera is not showing.
 */
#include "game/camera/guide_lines.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/camera/reversing_camera.h"
#include "game/common/overlay_shapes.h"

using namespace bp;

namespace {

const Color kRed{1.0f, 0.22f, 0.18f, 0.95f};
const Color kAmber{1.0f, 0.72f, 0.12f, 0.95f};
const Color kGreen{0.25f, 0.88f, 0.42f, 0.95f};

}  // namespace

void GuideLines::describe(TypeBuilder& t) {
  Graphic::describe(t);
  t.field("reversing", &GuideLines::reversing)
      .field("frame", &GuideLines::frame)
      .field("frameWidth", &GuideLines::frameWidth)
      .field("lineWidth", &GuideLines::lineWidth);
}

ReversingCamera* GuideLines::find() {
  if (ReversingCamera* r = reversing.get()) return r;
  const auto& all = engine().enabledOfType<ReversingCamera>();
  return all.empty() ? nullptr : static_cast<ReversingCamera*>(all.front());
}

// a and b change only when the result is true. With a (0, 5), b (20, 5) and the rectangle (10, 0,
// 20, 10), the left edge gives t0 = -10 / -20 = 0.5 and t1 stays 1, so the part kept runs from
// (10, 5) to (20, 5).
bool GuideLines::clip(Vec2& a, Vec2& b, const Vec4& r) {
  // Liang-Barsky against the four edges.
  float t0 = 0, t1 = 1;
  const Vec2 d = b - a;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - r.x, r.x + r.z - a.x, a.y - r.y, r.y + r.w - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to work out, so the piece is either wholly
    // outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const Vec2 from = a;
  a = from + d * t0;
  b = from + d * t1;
  return true;
}

void GuideLines::draw(Overlay& out) {
  ReversingCamera* rc = find();
  Camera* cam = rc ? rc->camera() : nullptr;
  if (!rc || !cam || !rc->showing()) return;
  const Vec4 pic = rc->picture();
  const float alpha = drawColor().a;
  auto faded = [&](Color c) {
    c.a *= alpha;
    return c;
  };
  // The frame round the picture.
  const float f = frameWidth;
  const Vec2 lo(pic.x, pic.y), hi(pic.x + pic.z, pic.y + pic.w);
  // The frame lies outside the picture: each line's centre is half its width away, and the two
  // level ones run on by f to fill the corners.
  addLine(out, Vec2(lo.x - f, lo.y - f * 0.5f), Vec2(hi.x + f, lo.y - f * 0.5f), f, faded(frame));
  addLine(out, Vec2(lo.x - f, hi.y + f * 0.5f), Vec2(hi.x + f, hi.y + f * 0.5f), f, faded(frame));
  addLine(out, Vec2(lo.x - f * 0.5f, lo.y), Vec2(lo.x - f * 0.5f, hi.y), f, faded(frame));
  addLine(out, Vec2(hi.x + f * 0.5f, lo.y), Vec2(hi.x + f * 0.5f, hi.y), f, faded(frame));

  const float aspect = pic.z / std::max(pic.w, 1.0f);
  const float width = lineWidth * pic.z / 384.0f;
  auto onPicture = [&](const Vec3& world) -> std::optional<Vec2> {
    const Vec3 v = cam->worldToViewportPoint(world, aspect);
    // A point not beyond the near plane has no usable projection, so a piece with such an end is
    // left out whole.
    if (!(v.z > cam->nearClipPlane)) return std::nullopt;
    return Vec2(pic.x + v.x * pic.z, pic.y + v.y * pic.w);
  };
  auto segment = [&](const Vec3& a, const Vec3& b, float w, const Color& c) {
    const auto pa = onPicture(a), pb = onPicture(b);
    if (!pa || !pb) return;
    Vec2 x = *pa, y = *pb;
    if (clip(x, y, pic)) addLine(out, x, y, w, faded(c));
  };
  for (const auto& edge : rc->edges()) {
    float along = 0;
    for (size_t i = 1; i < edge.size(); ++i) {
      along += glm::distance(edge[i - 1], edge[i]);
      // A piece takes the colour of its far end: one from 0.48 to 0.53 m is amber.
      const Color& c = along <= ReversingCamera::kMarks[0] ? kRed : along <= ReversingCamera::kMarks[1] ? kAmber : kGreen;
      segment(edge[i - 1], edge[i], width, c);
    }
  }
  const std::array<Color, 3> markColours{kRed, kAmber, kGreen};
  for (size_t m = 0; m < rc->marks().size(); ++m) {
    const auto& mk = rc->marks()[m];
    // From each edge a third of the way in, as reversing cameras draw them.
    segment(mk[0], glm::mix(mk[0], mk[1], 0.3f), width * 0.8f, markColours[m]);
    segment(mk[1], glm::mix(mk[1], mk[0], 0.3f), width * 0.8f, markColours[m]);
  }
}

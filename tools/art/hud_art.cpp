/*
 * Draws the HUD's pictures pixel by pixel from signed distance shapes and writes each one as a
 * PNG. Every drawer makes its own Raster, paints on it and saves it last, so the drawers share no
 * state beyond the constant colours and makeHudArt could run them in another order. Within a
 * drawer the order of calls is the layering: a later fill or stroke lies over the earlier ones.
 * Coordinates are pixels with y growing downward, and roundedRect takes a centre and half extents.
 */
#include "tools/art/hud_art.h"

#include <cmath>

#include "tools/art/raster.h"

namespace art {
namespace {

const vec4 kGlyph = hex("#F4F7FA");
const vec4 kPlateTop = hex("#2A3947", 0.88f), kPlateBottom = hex("#121A22", 0.88f);

// A button plate: a soft shadow, a vertical gradient and a thin light rim.
void plate(Raster& r, const Sdf& shape, vec4 top = kPlateTop, vec4 bottom = kPlateBottom, vec4 rim = hex("#FFFFFF", 0.35f)) {
  // Sizes follow the height of the whole raster, not of the shape, so buttons of equal height
  // match. At 128 px the shadow drops 3.84 px and the rim is 1.536 px wide.
  const float h = float(r.height());
  r.shadow(shape, vec2(0, h * 0.03f), h * 0.05f, 0.45f);
  r.fill(shape, [&](vec2 p) { return glm::mix(top, bottom, p.y / h); });
  // The lower bound keeps the rim from fading out on a raster less than about 84 px high.
  r.stroke(shape, std::max(1.0f, h * 0.012f), rim);
}

// The inset comes off both half extents, so the margin is the same on all four sides: 144 x 128
// with inset 6 gives half extents of 66 x 58. The shadow needs that margin to show.
Sdf roundPlate(const Raster& r, float inset, float radius) {
  const vec2 c(float(r.width()) / 2, float(r.height()) / 2);
  return sdf::roundedRect(c, c - vec2(inset), radius);
}

void arrow(const std::string& dir, bool left) {
  Raster r(192, 192);
  const vec2 c(96, 96);
  plate(r, sdf::circle(c, 84));
  const float s = left ? -1.0f : 1.0f;
  // Written once, pointing right and centred on zero; `s` mirrors x for the left arrow. The tip
  // (46, 0) lands at (142, 96) or at (50, 96).
  std::vector<vec2> pts = {{-38, -14}, {4, -14}, {4, -42}, {46, 0}, {4, 42}, {4, 14}, {-38, 14}};
  for (vec2& p : pts) p = c + vec2(p.x * s, p.y);
  r.fill(sdf::polygon(pts), kGlyph);
  r.savePng(dir + (left ? "/arrow_left.png" : "/arrow_right.png"));
}

// A pedal: a rounded metal plate with rubber ribs and a coloured edge.
void pedal(const std::string& path, int w, int h, vec4 accent, int ribs) {
  Raster r(w, h);
  const vec2 c(float(w) / 2, float(h) / 2);
  // Margin and corner radius both come from the width, so the margin stays even on a tall or a
  // wide pedal: 9.6 px and 25.6 px at a width of 160.
  const Sdf body = sdf::roundedRect(c, c - vec2(float(w) * 0.06f), float(w) * 0.16f);
  plate(r, body, hex("#59636C", 0.95f), hex("#2C3238", 0.95f), accent);
  // A second, wider stroke over the plate's rim makes the coloured edge: 4 px against 2.88 px on
  // the 160 x 240 accelerator.
  r.stroke(body, float(w) * 0.025f, accent);
  const float top = float(h) * 0.16f, bottom = float(h) * 0.84f;
  for (int i = 0; i < ribs; ++i) {
    // Each rib sits in the middle of its equal share of the span. With a height of 240 and 6 ribs
    // the span is 38.4 to 201.6, the first rib is at 52 and the last at 188.
    const float y = top + (bottom - top) * (float(i) + 0.5f) / float(ribs);
    r.fill(sdf::segment(vec2(float(w) * 0.24f, y), vec2(float(w) * 0.76f, y), float(h) * 0.022f), hex("#15191D", 0.95f));
  }
  r.savePng(path);
}

void steeringWheel(const std::string& dir) {
  Raster r(256, 256);
  const vec2 c(128, 128);
  r.shadow(sdf::ring(c, 104, 16), vec2(0, 5), 10, 0.5f);
  // Spokes first, the rim over them.
  const vec4 spoke = hex("#3A434C", 0.97f);
  // The rounded ends reach at most 115 px from the centre, inside the rim's band of 88 to 120 px,
  // so the rim painted later covers them.
  r.fill(sdf::segment(c, c + vec2(-100, 14), 13), spoke);
  r.fill(sdf::segment(c, c + vec2(100, 14), 13), spoke);
  r.fill(sdf::segment(c, c + vec2(0, 100), 15), spoke);
  r.fill(sdf::ring(c, 104, 16), [&](vec2 p) {
    // t is 0 at y 24 and 1 at y 232, the rim's centre line at the top and at the bottom.
    const float t = (p.y - 24) / 208;
    return glm::mix(hex("#4A545E", 0.98f), hex("#1C2228", 0.98f), t);
  });
  r.stroke(sdf::ring(c, 104, 16), 1.2f, hex("#FFFFFF", 0.25f));
  // The hub comes after the spokes to cover the place where they meet.
  r.fill(sdf::circle(c, 34), hex("#262D34", 0.98f));
  r.stroke(sdf::circle(c, 34), 2, hex("#FFFFFF", 0.3f));
  r.fill(sdf::circle(c, 12), hex("#8A96A2", 0.9f));
  // The straight-ahead mark at the top of the rim, so a turn reads at a glance.
  r.fill(sdf::roundedRect(c + vec2(0, -104), vec2(7, 15), 3), hex("#FFB020"));
  r.savePng(dir + "/steering_wheel.png");
}

void camera(const std::string& dir) {
  Raster r(144, 128);
  plate(r, roundPlate(r, 6, 26));
  const vec2 c(72, 68);
  const Sdf body = sdf::unite(sdf::roundedRect(c, vec2(36, 24), 7), sdf::roundedRect(c + vec2(-14, -26), vec2(12, 7), 3));
  // The lens is a hole of radius 15 with a disc of radius 9 put back in it, so the plate shows
  // through as a dark ring between them.
  r.fill(sdf::subtract(body, sdf::circle(c, 15)), kGlyph);
  r.fill(sdf::circle(c, 9), kGlyph);
  r.savePng(dir + "/camera.png");
}

// The orbit view's switch: a car seen from above inside a circular arrow. The lit copy (a green
// plate) is the switch's checkmark, laid over the dark one while the finger can turn the camera.
void orbit(const std::string& path, bool on) {
  Raster r(144, 128);
  if (on)
    plate(r, roundPlate(r, 6, 26), hex("#3DB87C", 0.95f), hex("#1D6E48", 0.95f));
  else
    plate(r, roundPlate(r, 6, 26));
  const vec2 c(72, 64);
  const float radius = 40, halfWidth = 4.5f;
  // Angles start at +x and, as y points down, grow clockwise on screen: -90 is the top. The gap
  // from -112 to -58 therefore lies across the top.
  auto at = [&](float degrees, float dist) {
    const float a = glm::radians(degrees);
    return c + dist * vec2(std::cos(a), std::sin(a));
  };
  // Clockwise on screen: the arc runs round from the end of the gap to the arrowhead at its start.
  const float head = -112, gapEnd = -58;
  // The triangle's far side passes about 71 px from the centre, well beyond the ring's outer edge
  // at 44.5, so the cut goes through the whole band.
  r.fill(sdf::subtract(sdf::ring(c, radius, halfWidth),
                       sdf::polygon({c, at(head, 80), at(gapEnd, 80)})),
         kGlyph);
  // The direction in which the angle grows at the arrowhead, about (0.93, -0.37): right and up,
  // into the gap. Changing `head` turns the arrowhead with it.
  const vec2 tangent(-std::sin(glm::radians(head)), std::cos(glm::radians(head)));
  r.fill(sdf::polygon(
             {at(head, radius - 12), at(head, radius + 12), at(head, radius) + tangent * 18.0f}),
         kGlyph);
  // The car, nose up, its windows cut in the plate's colour.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      r.fill(sdf::roundedRect(c + vec2(sx * 12, sy * 12), vec2(3.5f, 5.5f), 2), kGlyph);
  // The body reaches 11 px to each side and the wheels 15.5, so 4.5 px of each wheel stands out of
  // the silhouette.
  r.fill(sdf::roundedRect(c, vec2(11, 21), 7), kGlyph);
  // The windows are painted over the body, not cut through it, so this colour has to follow the
  // plate's: a change of either plate's gradient needs a matching one here.
  const vec4 glass = on ? hex("#1D6E48") : hex("#1E2A36");
  r.fill(sdf::polygon({c + vec2(-8, -3), c + vec2(-6, -10), c + vec2(6, -10), c + vec2(8, -3)}),
         glass);
  r.fill(sdf::polygon({c + vec2(-7, 15), c + vec2(-6, 10), c + vec2(6, 10), c + vec2(7, 15)}),
         glass);
  r.savePng(path);
}

void guide(const std::string& dir) {
  Raster r(176, 128);
  plate(r, roundPlate(r, 6, 26));
  const vec2 c(88, 64);
  r.fill(sdf::polygon({c + vec2(0, -38), c + vec2(30, 34), c + vec2(0, 18), c + vec2(-30, 34)}), hex("#FFD23C"));
  r.savePng(dir + "/guide.png");
}

void pause(const std::string& dir) {
  Raster r(144, 128);
  plate(r, roundPlate(r, 6, 26));
  r.fill(sdf::roundedRect(vec2(57, 64), vec2(9, 30), 4), kGlyph);
  r.fill(sdf::roundedRect(vec2(87, 64), vec2(9, 30), 4), kGlyph);
  r.savePng(dir + "/pause.png");
}

void handbrake(const std::string& dir) {
  Raster r(224, 112);
  plate(r, roundPlate(r, 6, 24));
  // A lever rising from its pivot at the lower left, the release button at its tip.
  const vec2 pivot(62, 84), tip(168, 34);
  r.fill(sdf::roundedRect(vec2(70, 88), vec2(36, 8), 4), hex("#8A96A2"));
  r.fill(sdf::segment(pivot, tip, 10), kGlyph);
  // The grip is the thicker outer part of the lever, from 55% of the way to the tip, about (120,
  // 56). The button must follow it, or the grip would cover it.
  r.fill(sdf::segment(glm::mix(pivot, tip, 0.55f), tip, 14), hex("#C9D2DA"));
  r.fill(sdf::circle(tip, 8), hex("#E04040"));
  r.fill(sdf::circle(pivot, 12), hex("#C9D2DA"));
  r.savePng(dir + "/handbrake.png");
}

// Letters drawn from strokes, for the gear badges.
Sdf letterD(vec2 o, float s) {
  // `o` is the middle of the letter and `s` its scale; the strokes are w to each side of their
  // line. At s = 70 the stem runs from 26.6 px above `o` to 26.6 px below.
  const float w = s * 0.09f;
  const vec2 a = o + vec2(-0.28f, -0.38f) * s, b = o + vec2(-0.28f, 0.38f) * s;
  const vec2 bowl = o + vec2(-0.02f, 0) * s;
  // The lambda is a half plane, negative to the right of the bowl's centre, so the intersection
  // keeps the right half of the ring. It captures `bowl` by value because the returned shape is
  // evaluated after this function has ended.
  Sdf arc = sdf::intersect(sdf::ring(bowl, 0.38f * s - w * 0.0f, w), [bowl](vec2 p) { return bowl.x - p.x; });
  Sdf d = sdf::unite(sdf::segment(a, b, w), arc);
  d = sdf::unite(d, sdf::segment(a, vec2(bowl.x, a.y), w));
  return sdf::unite(d, sdf::segment(b, vec2(bowl.x, b.y), w));
}

Sdf letterR(vec2 o, float s) {
  const float w = s * 0.09f;
  const vec2 top = o + vec2(-0.28f, -0.38f) * s, bottom = o + vec2(-0.28f, 0.38f) * s;
  // The bowl's centre lies 0.19 s above the middle and its radius is the same, so the arc runs
  // from the top of the stem down to the middle, where the crossbar meets it and the leg starts.
  const float br = 0.19f * s;
  const vec2 bowl = o + vec2(0.02f, -0.19f) * s;
  Sdf arc = sdf::intersect(sdf::ring(bowl, br, w), [bowl](vec2 p) { return bowl.x - p.x; });
  Sdf d = sdf::unite(sdf::segment(top, bottom, w), arc);
  d = sdf::unite(d, sdf::segment(top, vec2(bowl.x, top.y), w));
  d = sdf::unite(d, sdf::segment(vec2(top.x, bowl.y + br), vec2(bowl.x, bowl.y + br), w));
  return sdf::unite(d, sdf::segment(o + vec2(0.0f, 0.0f) * s, o + vec2(0.3f, 0.38f) * s, w));
}

void gearBadge(const std::string& path, bool reverse) {
  Raster r(192, 128);
  const Sdf body = roundPlate(r, 6, 28);
  plate(r, body);
  const vec2 c(96, 64);
  const Sdf badge = sdf::roundedRect(c, vec2(38, 44), 12);
  r.fill(badge, reverse ? hex("#E0463C") : hex("#2FA36B"));
  r.stroke(badge, 2, hex("#FFFFFF", 0.6f));
  r.fill(reverse ? letterR(c + vec2(4, 0), 70) : letterD(c + vec2(2, 0), 70), kGlyph);
  r.savePng(path);
}

void stars(const std::string& dir) {
  // Both stars use this centre and the same radii, so the full one covers the empty one's outline
  // exactly.
  const vec2 c(64, 66);
  {
    Raster r(128, 128);
    const Sdf s = sdf::star(c, 58, 25);
    r.shadow(s, vec2(0, 4), 8, 0.5f);
    // The gradient spans the star's outer circle, from y 8 (66 - 58) to y 124 (66 + 58).
    r.fill(s, [&](vec2 p) { return glm::mix(hex("#FFE680"), hex("#F0A010"), (p.y - 8) / 116); });
    r.stroke(s, 2.5f, hex("#FFF6C8", 0.9f));
    r.savePng(dir + "/star_full.png");
  }
  {
    Raster r(128, 128);
    const Sdf s = sdf::star(c, 58, 25);
    r.fill(s, hex("#0C1218", 0.55f));
    r.stroke(s, 3, hex("#8A96A2", 0.9f));
    r.savePng(dir + "/star_empty.png");
  }
}

// White with straight alpha, tinted by the UiImage colour; the corners are 24 px, which the
// nine-slice border keeps whatever the panel's size.
void panel(const std::string& dir) {
  Raster r(64, 64);
  const Sdf s = sdf::roundedRect(vec2(32, 32), vec2(31, 31), 24);
  r.fill(s, vec4(1, 1, 1, 1));
  r.savePng(dir + "/panel.png");
  Raster b(64, 64);
  b.fill(s, [](vec2 p) { return glm::mix(vec4(1, 1, 1, 1), vec4(0.78f, 0.8f, 0.84f, 1), p.y / 64); });
  // The light line is inset by 1.5 px and its radius is smaller by the same 1.5, which keeps it
  // parallel to the edge round the corners.
  b.stroke(sdf::roundedRect(vec2(32, 32), vec2(29.5f, 29.5f), 22.5f), 1.2f, vec4(1, 1, 1, 0.9f));
  b.savePng(dir + "/button.png");
}

}  // namespace

void makeHudArt(const std::string& dir) {
  arrow(dir, true);
  arrow(dir, false);
  pedal(dir + "/accelerator.png", 160, 240, hex("#3CCB7F"), 6);
  pedal(dir + "/brake.png", 224, 176, hex("#F0554A"), 4);
  steeringWheel(dir);
  camera(dir);
  orbit(dir + "/orbit.png", false);
  orbit(dir + "/orbit_on.png", true);
  guide(dir);
  pause(dir);
  handbrake(dir);
  gearBadge(dir + "/gear_d.png", false);
  gearBadge(dir + "/gear_r.png", true);
  stars(dir);
  panel(dir);
}

}  // namespace art

#include "tools/art/hint_art.h"

#include "tools/art/raster.h"

namespace art {
namespace {

const vec4 kSkin = hex("#F4F7FA"), kOutline = hex("#1C2228");

// A hand pointing up, the fingertip at the top centre, so the picture's top edge is where it
// touches.
void finger(const std::string& dir) {
  Raster r(128, 160);
  Sdf hand = sdf::segment(vec2(58, 16), vec2(58, 92), 13);                  // index finger
  hand = sdf::unite(hand, sdf::roundedRect(vec2(70, 116), vec2(34, 32), 18));  // palm
  hand = sdf::unite(hand, sdf::segment(vec2(38, 118), vec2(22, 94), 11));      // thumb
  for (int i = 0; i < 3; ++i) {                                                // folded fingers
    const float x = 80 + float(i) * 14;
    hand = sdf::unite(hand, sdf::segment(vec2(x, 84 + float(i) * 4), vec2(x, 100), 9));
  }
  r.shadow(hand, vec2(3, 5), 7, 0.45f);
  r.fill(hand, [](vec2 p) { return glm::mix(kSkin, hex("#D5DCE3"), p.y / 160); });
  r.stroke(hand, 2.5f, kOutline);
  // The creases of the folded fingers and the nail of the pointing one.
  for (int i = 0; i < 2; ++i) {
    const float x = 87 + float(i) * 14;
    r.fill(sdf::segment(vec2(x, 90 + float(i) * 4), vec2(x, 102), 1.2f), kOutline);
  }
  r.stroke(sdf::roundedRect(vec2(58, 22), vec2(7, 8), 4), 1.2f, hex("#8A96A2"));
  r.savePng(dir + "/hint_finger.png");
}

void ring(const std::string& dir) {
  Raster r(128, 128);
  r.fill(sdf::ring(vec2(64, 64), 54, 6), hex("#FFFFFF"));
  r.savePng(dir + "/hint_ring.png");
}

// A phone on its side: a dark body, and on its screen the road ahead with the car on it.
void phone(const std::string& dir) {
  Raster r(256, 144);
  const vec2 c(128, 72);
  const Sdf body = sdf::roundedRect(c, vec2(120, 64), 20);
  r.shadow(body, vec2(0, 5), 8, 0.45f);
  r.fill(body, [](vec2 p) { return glm::mix(hex("#39424B"), hex("#161B20"), p.y / 144); });
  r.stroke(body, 2, hex("#8A96A2"));
  const Sdf screen = sdf::roundedRect(c + vec2(4, 0), vec2(98, 52), 8);
  r.fill(screen, hex("#6FA8D8"));
  // The road narrows to the horizon; its centre line in dashes.
  r.fill(sdf::intersect(screen, sdf::polygon({{54, 124}, {206, 124}, {142, 40}, {118, 40}})), hex("#4A5560"));
  r.fill(sdf::intersect(screen, sdf::polygon({{34, 124}, {54, 124}, {118, 40}, {112, 40}})), hex("#5FA05A"));
  r.fill(sdf::intersect(screen, sdf::polygon({{206, 124}, {226, 124}, {148, 40}, {142, 40}})), hex("#5FA05A"));
  for (int i = 0; i < 3; ++i) {
    const float y = 52 + float(i) * 22, h = 4 + float(i) * 2;
    r.fill(sdf::roundedRect(vec2(130, y), vec2(1.5f + float(i), h), 1), hex("#F4F7FA"));
  }
  // The car from behind.
  r.fill(sdf::roundedRect(vec2(130, 106), vec2(22, 12), 5), hex("#E04A3C"));
  r.fill(sdf::roundedRect(vec2(130, 96), vec2(14, 6), 3), hex("#2A3440"));
  for (float sx : {-1.0f, 1.0f}) r.fill(sdf::roundedRect(vec2(130 + sx * 15, 112), vec2(4, 2), 1), hex("#FFD23C"));
  r.fill(sdf::circle(vec2(20, 72), 4), hex("#0C1014"));  // the front camera
  r.savePng(dir + "/hint_phone.png");
}

}  // namespace

void makeHintArt(const std::string& dir) {
  finger(dir);
  ring(dir);
  phone(dir);
}

}  // namespace art

/*
 * Builds the strip from flat rectangles placed in the unit square of this element's rect, x to the
 * right and y towards the front of the vehicle. draw() gets its sensors from find(), then adds the
 * panel, the body, the windscreen band and the 24 segments (2 bumpers, 4 zones, 3 rows). No
 * reading is kept between draws: each segment's colour follows from the gap the sensors hold at
 * that moment.
 */
#include "game/vehicle/sensor_strip.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/common/overlay_shapes.h"
#include "game/vehicle/parking_sensors.h"

using namespace bp;

void SensorStrip::describe(TypeBuilder& t) {
  Graphic::describe(t);
  t.field("sensors", &SensorStrip::sensors)
      .field("panel", &SensorStrip::panel)
      .field("body", &SensorStrip::body)
      .field("dim", &SensorStrip::dim)
      .field("green", &SensorStrip::green)
      .field("amber", &SensorStrip::amber)
      .field("red", &SensorStrip::red);
}

ParkingSensors* SensorStrip::find() {
  // An assigned reference wins. The fallback is looked up again on each call and not stored, so
  // sensors enabled later are still found.
  if (ParkingSensors* s = sensors.get()) return s;
  const auto& all = engine().enabledOfType<ParkingSensors>();
  return all.empty() ? nullptr : static_cast<ParkingSensors*>(all.front());
}

void SensorStrip::draw(Overlay& out) {
  ParkingSensors* s = find();
  RectTransform* rt = rectTransform();
  if (!s || !rt || !s->sensing()) return;
  const auto corners = rt->worldCorners();
  const float alpha = drawColor().a;
  // Scales only the alpha, so the whole strip fades together while each part keeps its own colour.
  auto faded = [&](Color c) {
    c.a *= alpha;
    return c;
  };
  addPart(out, corners, Vec2(0, 0), Vec2(1, 1), faded(panel));
  // The unit square: the vehicle in the middle third, each bumper's rows in the thirds around it.
  constexpr float kBodyLo = 0.36f, kBodyHi = 0.64f, kBodyHalfWidth = 0.2f;
  addPart(out, corners, Vec2(0.5f - kBodyHalfWidth, kBodyLo), Vec2(0.5f + kBodyHalfWidth, kBodyHi), faded(body));
  // A darker windscreen band marks the front.
  addPart(out, corners, Vec2(0.5f - kBodyHalfWidth * 0.75f, kBodyHi - 0.075f),
          Vec2(0.5f + kBodyHalfWidth * 0.75f, kBodyHi - 0.035f), faded(dim));
  constexpr float kRow = 0.09f, kGap = 0.025f, kSideGap = 0.02f;
  for (int b = 0; b < 2; ++b) {
    const auto bumper = static_cast<ParkingSensors::Bumper>(b);
    const float dir = b == ParkingSensors::Front ? 1.0f : -1.0f;
    const float base = b == ParkingSensors::Front ? kBodyHi : kBodyLo;
    for (int i = 0; i < ParkingSensors::kZones; ++i) {
      const ParkingSensors::Zone zone = s->zoneOf(s->gap(bumper, i));
      // Rows outwards from the bumper: red, amber, green; the row of the zone's colour is lit.
      for (int row = 0; row < 3; ++row) {
        const bool lit = (row == 0 && zone == ParkingSensors::Zone::Red) ||
                         (row == 1 && zone == ParkingSensors::Zone::Amber) ||
                         (row == 2 && zone == ParkingSensors::Zone::Green);
        // A clear zone matches none of the three rows, so its segments all stay dim.
        const Color c = !lit ? dim : row == 0 ? red : row == 1 ? amber : green;
        // Each row a little wider than the last, as the sensors' view widens.
        const float spread = 0.34f + 0.05f * static_cast<float>(row);
        // For row 0, w is 0.68 / 4 = 0.17, so zone 0 runs from x 0.17 to 0.32, with half of
        // kSideGap left free on either side.
        const float w = 2 * spread / ParkingSensors::kZones;
        const float x0 = 0.5f - spread + w * static_cast<float>(i) + kSideGap * 0.5f;
        const float x1 = x0 + w - kSideGap;
        // Rows step away from the bumper: the front's outermost row spans y 0.895 to 0.985 and the
        // rear's 0.105 down to 0.015, so both stay inside the panel.
        const float near = base + dir * (kGap + (kRow + kGap) * static_cast<float>(row));
        const float far = near + dir * kRow;
        // At the rear, far lies below near; sorting them keeps the lower corner first.
        addPart(out, corners, Vec2(x0, std::min(near, far)), Vec2(x1, std::max(near, far)), faded(c));
      }
    }
  }
}

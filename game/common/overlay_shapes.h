#pragma once
// Plain-colour shapes for HUD graphics that draw more than one rectangle: parts of a UI
// rectangle given in its own unit square, and lines of a width in screen pixels.

#include <array>

#include "engine/core/math.h"
#include "engine/render/overlay.h"

// The screen point at (u, v) of a rectangle's unit square (0, 0 bottom-left, 1, 1 top-right);
// `corners` are the rectangle's world corners (bottom-left first, clockwise), so a turned or
// scaled rectangle carries its parts with it.
bp::Vec2 pointIn(const std::array<bp::Vec3, 4>& corners, bp::Vec2 uv);
// The part from `lo` to `hi` of the rectangle's unit square, filled with `c`.
void addPart(bp::Overlay& out, const std::array<bp::Vec3, 4>& corners, bp::Vec2 lo, bp::Vec2 hi, const bp::Color& c);
// A quad through four points of the unit square (bottom-left, top-left, top-right, bottom-right).
void addPart(bp::Overlay& out, const std::array<bp::Vec3, 4>& corners, const std::array<bp::Vec2, 4>& uv,
             const bp::Color& c);
// A straight line from a to b (screen pixels), `width` pixels wide.
void addLine(bp::Overlay& out, bp::Vec2 a, bp::Vec2 b, float width, const bp::Color& c);

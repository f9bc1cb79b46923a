#pragma once
// Angle limiting for the orbit cameras (CameraMove, Rotation).

// Brings an angle that went one turn past ±360 degrees back by one turn, then clamps it to
// [min, max]. With min above max the result is min when the angle is below min, else max.
float ClampAngle(float angle, float min, float max);

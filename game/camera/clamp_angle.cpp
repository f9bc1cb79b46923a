#include "game/camera/clamp_angle.h"

float ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  // Not std::clamp: it is undefined when min > max, and a scene may set the limits that way.
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

/*
 * Advances the game and real clocks once per frame from the measured frame time.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace bp {

void Time::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) return;
  timeScale_ = scale;
}

void Time::beginFrame(double rawSeconds, bool paused) {
  if (!std::isfinite(rawSeconds) || rawSeconds < 0) rawSeconds = 0;
  ++frame_;
  paused_ = paused;
  unscaledDelta_ = static_cast<float>(rawSeconds);
  realTime_ += rawSeconds;
  // Capped before scaling: 0.5 s at scale 2 gives about 0.667 s of game time, while real time
  // gains 0.5.
  const double scaled = paused ? 0.0 : std::min(rawSeconds, kMaxFrameTime) * timeScale_;
  delta_ = static_cast<float>(scaled);
  gameTime_ += scaled;
  physicsDebt_ += scaled;
}

}  // namespace bp

#pragma once
// The clocks of the game.
//
// Game time advances by the frame time (capped at 1/3 s) times the time scale; at time scale 0,
// and while the application is paused, it stands still. Real (unscaled) time always advances.
// During a physics step, deltaTime() is the fixed step.

#include <cstdint>

namespace bp {

class Time {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float time() const { return static_cast<float>(gameTime_); }
  double timeAsDouble() const { return gameTime_; }
  float unscaledTime() const { return static_cast<float>(realTime_); }
  double unscaledTimeAsDouble() const { return realTime_; }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  // The number of the current frame (the first is 1); between frames, the last one's.
  uint64_t frameCount() const { return frame_; }

  float timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (kept at the last good value).
  void setTimeScale(float scale);

  bool applicationPaused() const { return paused_; }
  bool inFixedStep() const { return inFixedStep_; }

  // --- engine internals ---
  void beginFrame(double rawSeconds, bool paused);
  void beginFixedStep() { inFixedStep_ = true; }
  void endFixedStep() {
    inFixedStep_ = false;
    fixedTime_ += kFixedStep;
  }
  // Scaled time still owed to the physics steps.
  double& physicsDebt() { return physicsDebt_; }

 private:
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double physicsDebt_ = 0;
  float timeScale_ = 1;
  uint64_t frame_ = 0;
  bool paused_ = false;
  bool inFixedStep_ = false;
};

}  // namespace bp

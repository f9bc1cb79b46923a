/*
 * Steps the countdown every frame and rewrites the label only when the step calls for it.
 */
#include "game/level/time_down.h"

#include "engine/core/engine.h"
#include "game/level/countdown.h"
#include "game/level/parking_level.h"

void TimeDown::update() {
  switch (stepCountdown(minutes, seconds, time().deltaTime())) {
    case CountdownShow::Nothing: break;
    case CountdownShow::Expired: setText(_text, expiredText()); break;
    case CountdownShow::Running: setText(_text, plainTime(minutes, seconds)); break;
  }
  // The flag is set even if no manager is found, so the time-out is handled once.
  if (countdownOver(minutes, seconds) && !reported_) {
    reported_ = true;
    if (auto* manager = gameObject().getComponent<ParkingManager>()) manager->TimeFailed();
  }
}

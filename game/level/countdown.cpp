/*
 * Steps a minutes-and-seconds countdown held by the caller and formats its values as text.
 */
#include "game/level/countdown.h"

#include <cmath>
#include <cstdio>

CountdownShow stepCountdown(float& minutes, float& seconds, float dt) {
  if (seconds <= 0) {
    // From 1:00 this step gives 0:59 without subtracting dt; the next step resumes the countdown.
    seconds = 59;
    if (minutes >= 1) {
      minutes -= 1;
      return CountdownShow::Nothing;
    }
    seconds = 0;
    minutes = 0;
    return CountdownShow::Expired;
  }
  // This can end just below zero, as 0.01 - 0.016 does; wholeSeconds() shows that as 0 and the
  // next step borrows or expires.
  seconds -= dt;
  return CountdownShow::Running;
}

std::string generalNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

namespace {
// Whole seconds, never below zero.
long wholeSeconds(float seconds) {
  return seconds < 0 ? 0 : static_cast<long>(std::floor(seconds));
}
}  // namespace

std::string expiredText() {
  // Minutes and seconds in fixed-point form without decimals around ":0".
  return "0:00";
}

std::string paddedTime(float minutes, float seconds) {
  std::string mm = (minutes < 10 ? "0" : "") + generalNumber(minutes);
  std::string ss = (seconds < 10 ? "0" : "") + std::to_string(wholeSeconds(seconds));
  return mm + ":" + ss;
}

std::string plainTime(float minutes, float seconds) {
  return generalNumber(minutes) + ":" + std::to_string(wholeSeconds(seconds));
}

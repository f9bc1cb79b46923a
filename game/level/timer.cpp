/*
 * Measures the time since start and splits it for the label on every update.
 */
#include "game/level/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

void Timer::start() { starttime = time().time(); }

void Timer::update() {
  timecount = time().time() - starttime;
  // At 75.5 s this gives 1 minute, 15 seconds and 50 hundredths: "01 : 15 : 50".
  minutes = static_cast<int>(std::floor(timecount / 60));
  seconds = static_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(timecount * 100, 100.0f)));
  setText(timerLabel, format(minutes, seconds, fraction));
}

std::string Timer::format(int minutes, int seconds, int fraction) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", minutes, seconds, fraction);
  return buf;
}

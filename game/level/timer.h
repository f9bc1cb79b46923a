#pragma once
// A stopwatch of the game time since the scene started: "MM : SS : hh".

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class Timer : public bp::Component {
  BP_COMPONENT(Timer)
 public:
  LabelRef timerLabel;
  float timecount = 0;
  float starttime = 0;
  int fraction = 0;
  int minutes = 0;
  int seconds = 0;

  void start() override;
  void update() override;

  // "{0:00} : {1:00} : {2:00}" of minutes, seconds and hundredths.
  static std::string format(int minutes, int seconds, int fraction);

  static void describe(bp::TypeBuilder& t) { t.field("timerLabel", &Timer::timerLabel); }
};

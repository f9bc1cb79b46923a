#pragma once
// A stand-alone time-limit countdown beside the level manager: shows the remaining time without
// padding ("1:5") and reports the time-out to the manager on its object, once.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class TimeDown : public bp::Component {
  BP_COMPONENT(TimeDown)
 public:
  LabelRef _text;
  float seconds = 59;
  float minutes = 0;

  void update() override;
  bool reported() const { return reported_; }

  static void describe(bp::TypeBuilder& t) {
    t.field("_text", &TimeDown::_text).field("seconds", &TimeDown::seconds).field("minutes", &TimeDown::minutes);
  }

 private:
  bool reported_ = false;
};

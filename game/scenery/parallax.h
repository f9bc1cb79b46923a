#pragma once
// A scrolling picture (the menu's skyline): the image's texture offset runs along x with game
// time, so it is the same at any frame rate and stands still while the game is paused.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

class Parallax : public bp::Component {
  BP_COMPONENT(Parallax)
 public:
  float speed = 0.5f;  // texture widths per second
  float start = 0;     // offset at time 0
  bp::Vec2 offset{0, 0};

  void update() override;
  static void describe(bp::TypeBuilder& t) {
    t.field("speed", &Parallax::speed).field("start", &Parallax::start).field("offset", &Parallax::offset);
  }
};

#pragma once
// A door that opens for the player's vehicle: entering its volume plays the door's default clip
// forwards from the start; leaving plays it backwards from wherever it stands, so a door left
// while still opening closes from that point instead of jumping open first.

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/animation.h"

class Door : public bp::Component {
  BP_COMPONENT(Door)
 public:
  bp::Ref<bp::Animation> anim;  // on the door's own object, found at start
  float AnimSpeed = 1;          // the opening's speed; closing plays at -AnimSpeed
  std::string _animName;        // the default clip, read at start

  void start() override;
  void onTriggerEnter(bp::Collider& other) override;
  void onTriggerExit(bp::Collider& other) override;

  static void describe(bp::TypeBuilder& t) { t.field("AnimSpeed", &Door::AnimSpeed); }

 private:
  // The default clip's playback, or nullptr when the door has no such clip.
  bp::AnimationState* clipState();
};

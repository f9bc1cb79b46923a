#pragma once
// A door that opens for the player's vehicle: its own clip plays forwards when a body tagged
// "Player" enters the door's volume and backwards, from where it stands, when it leaves.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/animation.h"

class Door : public bp::Component {
  BP_COMPONENT(Door)
 public:
  bp::Ref<bp::Animation> anim;  // found on the door's own object when it starts
  float AnimSpeed = 1;
  std::string _animName;        // the animation's default clip

  void start() override;
  void onTriggerEnter(bp::Collider& other) override;
  void onTriggerExit(bp::Collider& other) override;

  static void describe(bp::TypeBuilder& t) { t.field("AnimSpeed", &Door::AnimSpeed); }
};

/*
 * Plays the door's clip forwards when the player enters and backwards when the player leaves,
 * doing nothing if the animation or its state is absent.
 */
#include "game/level/door.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

void Door::start() {
  anim = gameObject().getComponent<bp::Animation>();
  if (bp::Animation* a = anim.get()) _animName = a->clipName();
}

void Door::onTriggerEnter(bp::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  bp::Animation* a = anim.get();
  bp::AnimationState* s = a ? a->state(_animName) : nullptr;
  if (!s) return;
  s->speed = AnimSpeed;
  // Opening restarts from the closed end, even if the door was still partly open.
  s->setNormalizedTime(0);
  a->play(_animName);
}

void Door::onTriggerExit(bp::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  bp::Animation* a = anim.get();
  bp::AnimationState* s = a ? a->state(_animName) : nullptr;
  if (!s) return;
  s->speed = -AnimSpeed;
  // Finished opening (a finished clip reads 0) or never opened: close from the open end.
  if (s->normalizedTime() <= 0) s->setNormalizedTime(1);
  a->play(_animName);
}

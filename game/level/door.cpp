#include "game/level/door.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

void Door::start() {
  anim = gameObject().getComponent<bp::Animation>();
  if (bp::Animation* a = anim.get()) _animName = a->clipName();
}

bp::AnimationState* Door::clipState() {
  bp::Animation* a = anim.get();
  return a && !_animName.empty() ? a->state(_animName) : nullptr;
}

void Door::onTriggerEnter(bp::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  bp::AnimationState* s = clipState();
  if (!s) return;
  s->speed = AnimSpeed;
  s->setNormalizedTime(0);
  anim->play(_animName);
}

void Door::onTriggerExit(bp::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  bp::AnimationState* s = clipState();
  if (!s) return;
  s->speed = -AnimSpeed;
  // A finished opening has rewound to 0 (and one that never ran stands there): close from the end.
  if (s->normalizedTime() <= 0) s->setNormalizedTime(1);
  anim->play(_animName);
}

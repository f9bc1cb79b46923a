/*
 * Copies each light's on state to its glow object every frame; a missing light counts as off, and
 * a pair without a glow object is skipped.
 */
#include "game/vehicle/lamp_glow.h"

#include "engine/core/scene_object.h"

using namespace bp;

bool LampGlow::lit(const Light* l) {
  return l && l->enabled() && l->gameObject().activeInHierarchy() && l->intensity > 0.0f;
}

void LampGlow::update() {
  auto follow = [](const Ref<Light>& light, const Ref<SceneObject>& glow) {
    SceneObject* g = glow.get();
    if (!g) return;
    const bool on = lit(light.get());
    if (g->activeSelf() != on) g->setActive(on);
  };
  follow(head, headGlow);
  follow(brake, brakeGlow);
  follow(reverse, reverseGlow);
}

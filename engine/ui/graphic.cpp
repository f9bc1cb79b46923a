/*
 * Works out the colour a graphic is drawn with and reports enabling, disabling, destruction and a
 * new parent to UiSystem, whose lists depend on them.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace bp {

Color Graphic::drawColor() const {
  // Alphas multiply: 0.8 under a tint of 0.5 and a fade of 0.5 gives 0.2.
  return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
          color.a * stateTint_.a * fadeAlpha_};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Graphic::onEnable() { UiSystem::noteListsChanged(*this); }
void Graphic::onDisable() { UiSystem::noteListsChanged(*this); }
void Graphic::onDestroy() { UiSystem::noteListsChanged(*this); }
void Graphic::onTransformParentChanged() { UiSystem::noteListsChanged(*this); }

void Graphic::describe(TypeBuilder& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bp

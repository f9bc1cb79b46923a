/*
 * Tracks whether a control is held down and shows it as a tint. The pointer hooks set pressed_,
 * which refreshTint later combines with interactable to pick a colour.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace bp {

void Selectable::onPointerDown(const PointerEvent&) {
  if (accepts()) pressed_ = true;
}

// Not guarded by accepts(), so a control made non-interactable while held still lets go.
void Selectable::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::awake() { UiSystem::noteListsChanged(*this); }
void Selectable::onEnable() { UiSystem::noteListsChanged(*this); }
void Selectable::onDisable() {
  // Otherwise a control hidden while held could come back still pressed.
  pressed_ = false;
  UiSystem::noteListsChanged(*this);
}
void Selectable::onDestroy() { UiSystem::noteListsChanged(*this); }
void Selectable::onTransformParentChanged() { UiSystem::noteListsChanged(*this); }

void Selectable::refreshTint() {
  Graphic* g = targetGraphic.get();
  if (!g) g = gameObject().getComponent<Graphic>();
  if (!g) return;
  // Disabled wins over pressed.
  g->setStateTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::describe(TypeBuilder& t) {
  t.field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace bp

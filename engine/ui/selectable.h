#pragma once
// The base of the UI controls a pointer works (Button, Toggle, Slider): an interactable switch,
// and a tint of the target graphic that shows pressed and disabled states. A control that is not
// interactable ignores the pointer but still blocks it from what lies behind.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace bp {

class Graphic;
class TypeBuilder;

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isInteractable() const { return interactable; }
  void setInteractable(bool on) { interactable = on; }
  bool pressed() const { return pressed_; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  // UiSystem keeps the list of controls whose tint it refreshes; these tell it the list changed.
  void awake() override;
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;
  void onTransformParentChanged() final;

  // --- UiSystem, before drawing ---
  void refreshTint();

  static void describe(TypeBuilder& t);

 protected:
  // Interactable, and the component and its object on.
  bool accepts() const { return interactable && isActiveAndEnabled(); }

 private:
  bool pressed_ = false;
};

}  // namespace bp

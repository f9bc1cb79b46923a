/*
 * Flips a stored state on click and shows it through the checkmark's fade alpha. The state and
 * checkmark are updated before bindings and listeners run, so these already see the new state.
 */
#include "engine/ui/toggle.h"

#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"

namespace bp {

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckmark();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  OpArg v;
  v.kind = ArgKind::Bool;
  v.b = on;
  invokeAll(onValueChanged, &v);
  // Copied, since a listener may add another during the loop.
  auto listeners = listeners_;
  for (auto& l : listeners) l(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (accepts()) setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
  if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::describe(TypeBuilder& t) {
  Selectable::describe(t);
  t.field("isOn", &Toggle::isOn_).field("graphic", &Toggle::graphic).field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace bp

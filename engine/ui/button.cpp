#include "engine/ui/button.h"

#include "engine/core/type_registry.h"

namespace bp {

void Button::click() {
  if (!accepts()) return;
  invokeAll(onClick);
  // Copied: a listener may add listeners.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

void Button::describe(TypeBuilder& t) {
  Selectable::describe(t);
  t.field("onClick", &Button::onClick);
}

}  // namespace bp

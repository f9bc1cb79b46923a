#pragma once
// A button: a click (press and release over it) calls its onClick bindings, in order, and then
// the listeners added at run time; nothing happens while it is not interactable.
//
//   {"type": "Button", "onClick": [{"target": "HUD/Manager", "component": "GamaManager",
//                                   "op": "AllButtonHandler_Function", "arg": "pause"}]}

#include <functional>
#include <vector>

#include "engine/core/binding.h"
#include "engine/ui/selectable.h"

namespace bp {

class Button : public Selectable {
  BP_COMPONENT(Button)
 public:
  std::vector<OpBinding> onClick;

  void addOnClick(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // What a click does (bindings, then listeners), if the button accepts clicks now.
  void click();

  void onPointerClick(const PointerEvent& e) override { click(); }
  static void describe(TypeBuilder& t);

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace bp

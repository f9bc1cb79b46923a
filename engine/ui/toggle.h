#pragma once
// An on/off switch: a click flips isOn. Every change (by click or by setIsOn) calls the
// onValueChanged bindings (an operation taking a bool without a fixed "arg" gets the new state)
// and the run-time listeners. The checkmark graphic shows only while on.

#include <functional>
#include <vector>

#include "engine/core/binding.h"
#include "engine/ui/selectable.h"

namespace bp {

class Toggle : public Selectable {
  BP_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;  // the checkmark
  std::vector<OpBinding> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  void addOnValueChanged(std::function<void(bool)> l) { listeners_.push_back(std::move(l)); }

  void awake() override {
    Selectable::awake();
    showCheckmark();
  }
  void onPointerClick(const PointerEvent& e) override;
  static void describe(TypeBuilder& t);

 private:
  void showCheckmark();
  bool isOn_ = true;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace bp

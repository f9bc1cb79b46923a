#pragma once
// The device's back key (Escape on a desktop) on a screen or panel: while this object is shown, a
// press calls its bindings, as a click calls a button's. Each screen puts one on the panel that
// is in front, so the key always does what that panel's own back button does.

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class BackKey : public bp::Component {
  BP_COMPONENT(BackKey)
 public:
  std::vector<bp::OpBinding> onBack;
  void update() override;
  static void describe(bp::TypeBuilder& t) { t.field("onBack", &BackKey::onBack); }
};

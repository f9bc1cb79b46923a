#pragma once
// Where a panel leaves room for the medium rectangle. While a panel with an AdSpace is shown, the
// box is fitted into that rectangle (at most 300 x 250 units of the panel's canvas, its shape
// kept, centred), so it lies beside the panel at every screen shape; the panel's own anchors say
// where the room is. The last space shown wins; with none shown the box keeps its own place.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class AdSpace : public bp::Component {
  BP_COMPONENT(AdSpace)
 public:
  void onEnable() override;
  void onDisable() override;
  static void describe(bp::TypeBuilder&) {}

  // The space shown last that is still shown, or nullptr.
  static AdSpace* current();

 private:
  static inline std::vector<AdSpace*> shown_;
};

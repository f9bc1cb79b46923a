#pragma once
// One prop template, several looks: shows the variant chosen by `variant` (wrapped into range)
// and hides the others, and paints the chosen one's `paint` renderer in `color` unless its alpha
// is 0. The scene generator picks both per placement (parked cars in several body styles and
// colours from one template).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

class PropVariant : public bp::Component {
  BP_COMPONENT(PropVariant)
 public:
  int variant = 0;
  std::vector<bp::Ref<bp::SceneObject>> variants;
  std::vector<RendererRef> paint;  // entry i paints variant i
  bp::Color color{0, 0, 0, 0};

  void awake() override;
  int shown() const { return shown_; }

  static void describe(bp::TypeBuilder& t) {
    t.field("variant", &PropVariant::variant)
        .field("variants", &PropVariant::variants)
        .field("paint", &PropVariant::paint)
        .field("color", &PropVariant::color);
  }

 private:
  int shown_ = -1;
};

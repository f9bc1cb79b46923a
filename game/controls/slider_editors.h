#pragma once
// The scale and transparency sliders of the layout editor, twins that differ only in what they
// drive: each serves one slider and one control. While the custom layout is in force and the
// slider is shown, every frame applies the slider's value to the control and saves it; when the
// slider first shows, it takes the saved value. Under the factory layout a starting slider gives
// its control the factory look and nothing is written.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/slider.h"
#include "game/controls/control_layout.h"

template <layout::Property P>
class SliderEditor : public bp::Component {
 public:
  bp::Ref<bp::Slider> volume;   // the slider this component serves
  bp::Ref<bp::SceneObject> btn;  // the control it edits
  int j = 0;                     // the control index of btn

  void start() override;
  void update() override;

  // The slider's value as last applied; also the fallback when the stored value is read.
  float appliedValue() const { return alpha; }

 protected:
  template <class Self>
  static void describeFields(bp::TypeBuilder& t) {
    t.field("volume", &Self::volume).field("btn", &Self::btn).field("j", &Self::j);
  }

 private:
  void applyToControl(float v);
  float alpha = 0;
};

class buttonScale : public SliderEditor<layout::Property::Scale> {
  BP_COMPONENT(buttonScale)
 public:
  static void describe(bp::TypeBuilder& t) { describeFields<buttonScale>(t); }
};

class buttonAlpha : public SliderEditor<layout::Property::Alpha> {
  BP_COMPONENT(buttonAlpha)
 public:
  static void describe(bp::TypeBuilder& t) { describeFields<buttonAlpha>(t); }
};

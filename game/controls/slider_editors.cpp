/*
 * Links one slider to one control's scale or alpha. start() brings the saved value into the
 * slider, and update() then carries the slider's value to the control and the store each frame.
 * Both branch on the layout choice, read afresh each time.
 */
#include "game/controls/slider_editors.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"

namespace {
bool inRange(int k) { return k >= 0 && k < layout::kControls; }
}  // namespace

template <layout::Property P>
void SliderEditor<P>::applyToControl(float v) {
  if constexpr (P == layout::Property::Scale)
    layout::setScale(btn.get(), v);
  else
    layout::setAlpha(btn.get(), v);
}

template <layout::Property P>
void SliderEditor<P>::start() {
  if (!inRange(j)) return;
  const layout::LayoutStore saved(engine().service<bp::Store>());
  if (saved.choice() != keys::ChoiceCustom) {
    applyToControl(P == layout::Property::Scale ? layout::kFactoryScale : 1.0f);
    debugLog(P == layout::Property::Scale ? "NothingScaleing" : "NothingAlpha");
    return;
  }
  if (!saved.saved(P, j)) return;
  bp::Slider* s = volume.get();
  if (!s) return;
  // The slider must take the saved value before update() runs, or its initial position would be
  // saved over it. `alpha` is the fallback, 0 until the first update().
  s->setValue(saved.value(P, j, alpha));
  // The slider clamps to its own range: what it holds is what the control gets.
  applyToControl(s->value());
}

template <layout::Property P>
void SliderEditor<P>::update() {
  layout::LayoutStore saved(engine().service<bp::Store>());
  if (saved.choice() != keys::ChoiceCustom || !inRange(j)) return;
  bp::Slider* s = volume.get();
  if (!s) return;
  alpha = s->value();
  applyToControl(alpha);
  saved.save(P, j, alpha);
}

// The template bodies are in this source file, so both versions must be instantiated here for
// other files to link.
template class SliderEditor<layout::Property::Scale>;
template class SliderEditor<layout::Property::Alpha>;

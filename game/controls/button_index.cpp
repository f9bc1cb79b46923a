/*
 * Handles selection in the layout editor: a press stores the control's index in the shared i,
 * which buttonset reads during a drag to know whose position to save, then swaps the visible
 * sliders and clears the marks.
 */
#include "game/controls/button_index.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/common/engine_links.h"
#include "game/controls/control_layout.h"

namespace {
// An index outside the list is ignored, so a slider list may be shorter than the list of controls.
void show(const std::vector<bp::Ref<bp::SceneObject>>& list, int k, bool shown) {
  if (k >= 0 && static_cast<size_t>(k) < list.size()) showObject(list[static_cast<size_t>(k)], shown);
}
void showMark(bp::SceneObject* control, bool shown) {
  // The mark is the control's first child, so the order of its children matters.
  if (!control || control->transform().childCount() == 0) return;
  control->transform().child(0)->gameObject().setActive(shown);
}
}  // namespace

void buttonIndex::start() { invoke(&buttonIndex::DummySliders, 1.0f); }

void buttonIndex::hideAllSliders() {
  for (const auto& s : AlphaSliders) showObject(s, false);
  for (const auto& s : ScaleSliders) showObject(s, false);
}

void buttonIndex::showSliders(int k) {
  show(AlphaSliders, k, true);
  show(ScaleSliders, k, true);
}

void buttonIndex::brakedown(int number) {
  i = number;
  hideAllSliders();
  for (int k = 0; k < layout::kControls && static_cast<size_t>(k) < Buttons.size(); ++k)
    showMark(Buttons[static_cast<size_t>(k)].get(), false);
  showSliders(number);
  layout::LayoutStore(engine().service<bp::Store>()).setChoice(keys::ChoiceCustom);
}

void buttonIndex::brakeUp() { showMark(&gameObject(), true); }

// Changes only which sliders are visible: i and the saved choice stay as they were.
void buttonIndex::DummySliders() {
  hideAllSliders();
  showSliders(8);
}

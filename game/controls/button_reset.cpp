/*
 * Records where the controls stand on the first start, and later puts them back there on request.
 */
#include "game/controls/button_reset.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/controls/control_layout.h"

void buttonReset::start() {
  layout::LayoutStore saved(engine().service<bp::Store>());
  if (saved.resetFlag() != 0.0f) {
    debugLog("Nothing");
    return;
  }
  for (int k = 0; k < layout::kControls; ++k) {
    const bp::SceneObject* control = layout::controlAt(buttons, k);
    // A missing control is stored as (0, 0, 0), so the indexes still line up.
    saved.saveFactoryPosition(k, control ? control->transform().position() : bp::Vec3(0, 0, 0));
  }
  // Marked only after the loop, so the flag stands for a complete set of positions.
  saved.markCaptured();
  debugLog("Something");
}

void buttonReset::resetButton() {
  layout::LayoutStore saved(engine().service<bp::Store>());
  saved.setChoice(keys::ChoiceFactory);
  // The choice is stored even without a capture; only moving the controls needs one.
  if (!saved.captured()) return;
  for (int k = 0; k < layout::kControls; ++k)
    layout::applyFactory(layout::controlAt(buttons, k), saved.factoryPosition(k), engine().screen());
}

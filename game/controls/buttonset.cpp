/*
 * Puts the editor's controls in the layout in force at start, then stores the selected control's
 * position on each frame in which move is set. That control's index comes from buttonIndex::i, so
 * the press that selects it has to come before the drag.
 */
#include "game/controls/buttonset.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/controls/button_index.h"
#include "game/controls/control_layout.h"

void buttonset::start() {
  layout::LayoutStore saved(engine().service<bp::Store>());
  const bp::Screen& screen = engine().screen();
  if (saved.choice() != keys::ChoiceCustom) {
    debugLog("else");
    for (int k = 0; k < layout::kControls; ++k) layout::placeOnScreen(layout::controlAt(buttons, k), saved.factoryPosition(k), screen);
    return;
  }
  // A control with no saved position stays where the scene put it.
  debugLog("if");
  for (int k = 0; k < layout::kControls; ++k)
    if (saved.positionSaved(k)) layout::placeOnScreen(layout::controlAt(buttons, k), saved.position(k), screen);
}

void buttonset::update() {
  if (!move) return;
  const int k = buttonIndex::i;
  if (k < 0 || k >= layout::kControls) return;
  bp::SceneObject* control = layout::controlAt(buttons, k);
  if (!control) return;
  layout::LayoutStore(engine().service<bp::Store>()).savePosition(k, control->transform().position());
}

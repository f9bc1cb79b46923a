/*
 * Carries the stored layout over to the gameplay controls: the choice picks either the custom
 * values, applied in three passes, or the factory look, applied in one call per control. The store
 * is read afresh on each run, so a change made in the editor shows at the next enable.
 */
#include "game/controls/buttonset_game_play.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/controls/control_layout.h"

void buttonsetGamePlay::apply() {
  const layout::LayoutStore saved(engine().service<bp::Store>());
  const bp::Screen& screen = engine().screen();
  const float choice = saved.choice();
  // A choice that equals neither constant leaves the controls as they stand.
  if (choice == keys::ChoiceCustom) {
    debugLog("choice 0");
    // Transparency, then size, then position: the position is kept on the screen at its new size.
    for (int k = 0; k < layout::kControls; ++k)
      if (saved.saved(layout::Property::Alpha, k))
        layout::setAlpha(layout::controlAt(btn, k), saved.value(layout::Property::Alpha, k, 0));
    for (int k = 0; k < layout::kControls; ++k)
      if (saved.saved(layout::Property::Scale, k))
        layout::setScale(layout::controlAt(btn, k), saved.value(layout::Property::Scale, k, 0));
    for (int k = 0; k < layout::kControls; ++k)
      if (saved.positionSaved(k)) layout::placeOnScreen(layout::controlAt(btn, k), saved.position(k), screen);
  } else if (choice == keys::ChoiceFactory) {
    debugLog("choice 2");
    // applyFactory() likewise sets the size before the position.
    for (int k = 0; k < layout::kControls; ++k)
      layout::applyFactory(layout::controlAt(btn, k), saved.factoryPosition(k), screen);
  }
}

/*
 * Adds the components of the layout editor, the gameplay HUD and the key panel to the caller's
 * type registry; a further component class needs its header and a line here.
 */
#include "engine/core/type_registry.h"
#include "game/controls/button_index.h"
#include "game/controls/button_reset.h"
#include "game/controls/buttonset.h"
#include "game/controls/buttonset_game_play.h"
#include "game/controls/key_bindings_panel.h"
#include "game/controls/mousedrag.h"
#include "game/controls/slider_editors.h"

void registerControlsTypes(bp::TypeRegistry& types) {
  types.add<buttonset>();
  types.add<buttonIndex>();
  types.add<mousedrag>();
  types.add<buttonScale>();
  types.add<buttonAlpha>();
  types.add<buttonReset>();
  types.add<buttonsetGamePlay>();
  types.add<KeyBindingsPanel>();
}

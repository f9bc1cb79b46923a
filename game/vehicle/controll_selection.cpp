/*
 * Writes the mode to the store unchanged, leaving its range to the caller, and hides the object
 * handed over, if any.
 */
#include "game/vehicle/controll_selection.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

using namespace bp;

void ControllSelection::SelectControl(int id) {
  keys::set(engine().service<Store>(), keys::Controll, id);
}

void ControllSelection::SetFalse(SceneObject* target) {
  if (target) target->setActive(false);
}

#include "game/vehicle/controll_selection.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"

using namespace bp;

void ControllSelection::SelectControl(int id) {
  if (Store* store = engine().service<Store>()) store->setInt("Controll", id);
}

void ControllSelection::SetFalse(SceneObject* target) {
  if (target) target->setActive(false);
}

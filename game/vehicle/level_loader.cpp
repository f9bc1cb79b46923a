/*
 * Turns stored ids into a shown level and a created vehicle, each id being an index into a list on
 * LevelLoader. An id outside its list does nothing.
 */
#include "game/vehicle/level_loader.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

using namespace bp;

void LevelLoader::start() {
  const int id = keys::get(engine().service<Store>(), keys::levelId(VehicleType::Bus));
  if (id < 0 || id >= static_cast<int>(Levels.size())) return;
  if (SceneObject* level = Levels[static_cast<size_t>(id)].get()) level->setActive(true);
}

// The vehicle list belongs to the LevelLoader found through the parents, so without one nothing is
// created. The vehicle gets no parent, only this object's position and rotation.
void CarLoader::awake() {
  LevelLoader* loader = gameObject().getComponentInParent<LevelLoader>();
  if (!loader) return;
  const int id = keys::get(engine().service<Store>(), keys::garageId(VehicleType::Bus));
  if (id < 0 || id >= static_cast<int>(loader->Cars.size())) return;
  const auto& car = loader->Cars[static_cast<size_t>(id)];
  if (car) engine().instantiate(*car, transform().position(), transform().rotation(), nullptr);
}

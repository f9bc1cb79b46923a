#pragma once
// The garage browser: spawns the vehicle of the family's stored index ("CarID", "BusID",
// "TruckID") at a spawn point, steps to the next or previous one and starts the family's levels.
// Every template in `cars` carries the tag "Player", by which the vehicle on show is found.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/state/shared_types.h"

class CarSelect : public bp::Component {
  BP_COMPONENT(CarSelect)
 public:
  std::vector<bp::AssetRef<bp::Template>> cars;  // one family's vehicles
  bp::Ref<bp::SceneObject> point;                // spawn point
  bp::Ref<bp::SceneObject> Values;
  bp::Ref<bp::SceneObject> Lock;
  bp::Ref<bp::SceneObject> Shop;
  bp::Ref<bp::SceneObject> Buy;
  int ID = 0;
  LabelRef TotalScore;
  LabelRef CarValue;
  bp::Ref<bp::SceneObject> Loading;
  std::string LevelNameDay = "MainLevel";
  std::string LevelNameNight = "MainLevel";
  VehicleType vType = VehicleType::Car;
  bp::Ref<bp::SceneObject> ringSport;
  bp::Ref<bp::SceneObject> tempG;  // the vehicle spawned by the last step

  void start() override;
  void NextCar();
  void PrevCar();
  void SelectCar();

  static void describe(bp::TypeBuilder& t);

 private:
  void respawn();
  void removeShown();
};

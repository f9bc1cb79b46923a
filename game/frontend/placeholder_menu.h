#pragma once
// Behind the buttons of the stand-in menu scenes ("MainMenu", "LevelSelection", "CarSelection")
// until the front end replaces them: opens a scene by name with the clock running.

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "game/frontend/level_selection.h"

class PlaceholderMenu : public bp::Component {
  BP_COMPONENT(PlaceholderMenu)
 public:
  void start() override { time().setTimeScale(1); }
  void Open(const std::string& scene) { engine().scenes().load(scene); }

  static void describe(bp::TypeBuilder& t) { t.op("Open", &PlaceholderMenu::Open); }
};

// Stands in for picking a level in the parking grid until the front end exists: "GamePlay" is
// only ever entered from that grid, but `./play` starts in it directly. With the parking flag set
// a win advances "Currentlevel", so the win panel's Continue leads to the next level.
class PlaceholderParkingMode : public bp::Component {
  BP_COMPONENT(PlaceholderParkingMode)
 public:
  void awake() override { LevelSelection::levelParking = true; }
  static void describe(bp::TypeBuilder&) {}
};

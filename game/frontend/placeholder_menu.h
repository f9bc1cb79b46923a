#pragma once
// Behind the buttons of the stand-in menu scenes ("MainMenu", "LevelSelection", "CarSelection")
// until the front end replaces them: opens a scene by name with the clock running.

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

class PlaceholderMenu : public bp::Component {
  BP_COMPONENT(PlaceholderMenu)
 public:
  void start() override { time().setTimeScale(1); }
  void Open(const std::string& scene) { engine().scenes().load(scene); }

  static void describe(bp::TypeBuilder& t) { t.op("Open", &PlaceholderMenu::Open); }
};

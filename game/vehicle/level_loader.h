#pragma once
// For scenes that build their level and vehicle at run time: LevelLoader shows the level stored
// under "BusLevelID"; a CarLoader placed inside each level object creates the vehicle stored under
// "BusID" at its own pose when that level first becomes active.

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"

namespace bp {
class SceneObject;
}

class LevelLoader : public bp::Component {
  BP_COMPONENT(LevelLoader)
 public:
  std::vector<bp::Ref<bp::SceneObject>> Levels;
  std::vector<bp::AssetRef<bp::Template>> Cars;

  void start() override;
  static void describe(bp::TypeBuilder& t) {
    t.field("Levels", &LevelLoader::Levels).field("Cars", &LevelLoader::Cars);
  }
};

class CarLoader : public bp::Component {
  BP_COMPONENT(CarLoader)
 public:
  void awake() override;
  static void describe(bp::TypeBuilder&) {}
};

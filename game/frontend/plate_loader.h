#pragma once
// Puts a picture from the plate folder on the vehicle's number plates: file number FileIndex of
// the folder (sorted by name) becomes the main texture of target1 and target2. The folder is not
// created here; without it, or without that file, the plates stay as they are.

#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "game/frontend/plate_folder.h"

class PlateLoader : public bp::Component {
  BP_COMPONENT(PlateLoader)
 public:
  bp::Ref<bp::SceneObject> target1;  // objects whose material gets the picture
  bp::Ref<bp::SceneObject> target2;
  int FileIndex = 0;
  std::string path = plates::kDefaultFolder;

  void start() override { task_ = startTask(load()); }
  // Still listing or reading (tests wait for the end).
  bool loading() const { return isRunning(task_); }

  static void describe(bp::TypeBuilder& t) {
    t.field("target1", &PlateLoader::target1)
        .field("target2", &PlateLoader::target2)
        .field("FileIndex", &PlateLoader::FileIndex)
        .field("path", &PlateLoader::path);
  }

 private:
  bp::Task load();
  bp::TaskHandle task_;
};

#pragma once
// The garage's plate preview: shows the first picture of the plate folder (sorted by name) in a
// UI image, creating the folder if it is missing so the player has somewhere to put one.

#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_image.h"
#include "game/frontend/plate_folder.h"

class ImageLoader : public bp::Component {
  BP_COMPONENT(ImageLoader)
 public:
  bp::Ref<bp::UiImage> Plate;
  std::string path = plates::kDefaultFolder;

  void start() override { task_ = startTask(load()); }
  // Still listing or reading (tests wait for the end).
  bool loading() const { return isRunning(task_); }

  static void describe(bp::TypeBuilder& t) {
    t.field("Plate", &ImageLoader::Plate).field("path", &ImageLoader::path);
  }

 private:
  bp::Task load();
  bp::TaskHandle task_;
};

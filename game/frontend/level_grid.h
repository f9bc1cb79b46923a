#pragma once
// What the three level grids share: a list of numbered level buttons over one progress key. When
// the grid starts, button i opens (and its lock icon goes) while i + 1 is below the progress, up
// to the grid's cap; the others stay shut. LevelSelection, LevelCity and ModeSelection differ in
// their key, their cap and where their buttons lead.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "game/common/engine_links.h"
#include "game/state/saved_keys.h"

class LevelGrid : public bp::Component {
 public:
  std::vector<bp::Ref<bp::Button>> TotalLevels;  // button i opens with i + 1 levels unlocked
  std::vector<bp::Ref<bp::SceneObject>> LockImages;  // icon i over button i
  bp::Ref<bp::SceneObject> LoadingPanel;
  SoundRef Mm;
  SoundRef Tap;

  void start() override;

 protected:
  // The progress key and the most buttons this grid opens.
  virtual const keys::IntKey& progressKey() const = 0;
  virtual int buttonCap() const = 0;

  template <class C>
  static void describeGrid(bp::TypeBuilder& t) {
    t.field("TotalLevels", &C::TotalLevels)
        .field("LockImages", &C::LockImages)
        .field("LoadingPanel", &C::LoadingPanel)
        .field("Mm", &C::Mm)
        .field("Tap", &C::Tap);
  }
  // Writes `key` = level, shows the loading overlay.
  void chooseLevel(const keys::IntKey& key, int level);
  // Loads a level scene; if there is no such scene the overlay comes down again and the player
  // stays on the grid.
  void playIn(const std::string& scene);
};

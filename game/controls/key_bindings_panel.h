#pragma once
// The key list beside the pause panel, on a desktop (the platform has a keyboard): one row per
// action with its keys. Tapping a key of a row makes the row say "Press a key…"; the next key
// pressed takes that place (a key another action uses swaps with it), Escape cancels. "Reset
// keys" brings back the default keys. Every change is saved at once and handed to the HUD's
// CarInput, so it drives with the new keys as soon as the game resumes.
//
// The rows are copies of `rowTemplate` (children "Action", "Key0".."Key2" with a "Label" each,
// "Prompt"), stacked under `Rows` from its top, `rowHeight` apart, named after their action
// ("Throttle"). Without a keyboard `Content` stays hidden and nothing else happens.

#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/controls/key_map.h"

class CarInput;

class KeyBindingsPanel : public bp::Component {
  BP_COMPONENT(KeyBindingsPanel)
 public:
  bp::Ref<bp::SceneObject> Content;  // everything the panel shows
  bp::Ref<bp::SceneObject> Rows;     // where the rows go
  bp::AssetRef<bp::Template> rowTemplate;
  float rowHeight = 36;
  bp::Ref<CarInput> carInput;  // takes every change; without one the store alone keeps it

  // The "Reset keys" button.
  void ResetKeys();
  // A key of a row was tapped: the next key pressed goes to slot `slot` of `action`.
  void Listen(KeyAction action, int slot);
  void StopListening();
  bool listening() const { return listenAction_ != KeyAction::Count; }
  const KeyMap& keyMap() const { return map_; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void describe(bp::TypeBuilder& t);

 private:
  struct Row {
    bp::Ref<bp::SceneObject> keys[KeyMap::kSlots];
    LabelRef keyLabels[KeyMap::kSlots];
    LabelRef prompt;
  };
  void buildRows();
  void apply(const KeyMap& m);  // saves, hands over, shows
  void show();

  bool keyboard_ = false;
  KeyMap map_ = KeyMap::defaults();
  std::array<Row, kKeyActions> rows_{};
  KeyAction listenAction_ = KeyAction::Count;
  int listenSlot_ = 0;
};

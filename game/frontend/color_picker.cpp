#include "game/frontend/color_picker.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "game/frontend/color_loader.h"
#include "game/state/saved_keys.h"

void ColorPicker::SetColor(int id) {
  // A paint the tables do not hold is not saved: the vehicle would come back unpainted.
  if (id < 0 || id >= static_cast<int>(Colors.size())) {
    debugLog("no paint " + std::to_string(id));
    return;
  }
  if (bp::Store* store = engine().service<bp::Store>())
    keys::set(*store, keys::color(vehicleType, keys::get(*store, keys::garageId(vehicleType))), id);
  bp::SceneObject* shown = engine().findWithTag("Player");
  if (ColorLoader* loader = shown ? shown->getComponentInChildren<ColorLoader>() : nullptr)
    setMaterialColor(loader->mat, Colors[static_cast<size_t>(id)]);
}

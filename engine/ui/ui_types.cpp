/*
 * Adds the UI component classes to a type registry in one call; a new UI component needs its own
 * line here before scene files can use it through that registry.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace bp {

void registerUiTypes(TypeRegistry& types) {
  types.add<RectTransform>();
  types.add<Canvas>();
  types.add<UiImage>();
  types.add<Text>();
  types.add<Button>();
  types.add<Toggle>();
  types.add<Slider>();
  types.add<EventTrigger>();
}

}  // namespace bp

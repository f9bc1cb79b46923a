/*
 * Derives the offset from total time instead of accumulating it: speed 0.5 and start 0 give 1.0
 * after two seconds.
 */
#include "game/scenery/parallax.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_image.h"

void Parallax::update() {
  offset.x = start + time().time() * speed;
  offset.y = 0;
  if (auto* image = gameObject().getComponent<bp::UiImage>()) image->textureOffset = offset;
}

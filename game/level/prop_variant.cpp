/*
 * Chooses once, on awake, which of several objects is active.
 */
#include "game/level/prop_variant.h"

#include "engine/core/scene_object.h"

void PropVariant::awake() {
  if (variants.empty()) return;
  const int n = static_cast<int>(variants.size());
  // C++ keeps the sign in %, so with three variants -1 becomes (-1 + 3) % 3 = 2, and 4 becomes 1.
  shown_ = ((variant % n) + n) % n;
  for (int i = 0; i < n; ++i)
    if (bp::SceneObject* o = variants[static_cast<size_t>(i)].get()) o->setActive(i == shown_);
  if (color.a > 0 && static_cast<size_t>(shown_) < paint.size()) setMaterialColor(paint[static_cast<size_t>(shown_)], color);
}

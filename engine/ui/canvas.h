#pragma once
// The root of a screen-space UI tree. It takes the screen: its rectangle covers the screen from the
// bottom-left corner, and its elements are drawn over the 3D view, canvases in sortingOrder
// (then in scene order), each tree parent before child, later siblings on top.
//
// With a referenceResolution the canvas is scaled so that layouts made for that resolution fit:
// the scale factor blends the width ratio and the height ratio (matchWidthOrHeight 0 = width,
// 1 = height, geometric blend in between), and the canvas size is the screen size / the factor.
// World positions stay in screen pixels.
//
// Only a root object's Canvas counts; a Canvas below another is ignored.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/passive_ui.h"

namespace bp {

class TypeBuilder;

class Canvas : public Component, public PassiveUi {
  BP_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{0, 0};  // 0: no scaling, one unit is one pixel
  float matchWidthOrHeight = 0;

  float scaleFactor() const;
  // Screen size divided by the scale factor.
  Vec2 size() const;
  // Puts the canvas object at the origin with the scale factor, and its rectangle over the screen.
  void apply();

  void awake() override { apply(); }

  static void describe(TypeBuilder& t);
};

}  // namespace bp

#pragma once
// The reversing camera's picture frame and guide lines, drawn over its picture on the HUD: the
// edges of the vehicle's path behind it, red for the first half metre, amber to one metre, green
// beyond, and the marks across them at 0.5, 1 and 2 m. The lines are the ground points of
// ReversingCamera seen through its camera, cut at the picture's edges. It takes no touches.

#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"

class ReversingCamera;

class GuideLines : public bp::Graphic {
  BP_COMPONENT(GuideLines)
 public:
  GuideLines() { raycastTarget = false; }

  bp::Ref<ReversingCamera> reversing;  // empty: the first in the scene
  bp::Color frame{0.05f, 0.07f, 0.09f, 0.9f};
  float frameWidth = 4;
  float lineWidth = 4;  // px, at a picture 384 px wide; scaled with it

  // A segment's part inside the rectangle (x, y, width, height); false when none.
  static bool clip(bp::Vec2& a, bp::Vec2& b, const bp::Vec4& rect);

  void draw(bp::Overlay& out) override;
  static void describe(bp::TypeBuilder& t);

 private:
  ReversingCamera* find();
};

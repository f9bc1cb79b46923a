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
// Only a root object's Canvas counts; a Canvas below another is ignored. The fields change only
// through the setters, which have the tree laid out again.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/passive_ui.h"

namespace bp {

class TypeBuilder;

class Canvas : public Component, public PassiveUi {
  BP_COMPONENT(Canvas)
 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);
  // 0: no scaling, one unit is one pixel.
  Vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void setMatchWidthOrHeight(float m);

  float scaleFactor() const;
  // Screen size divided by the scale factor.
  Vec2 size() const;
  // Puts the canvas object at the origin with the scale factor, and its rectangle over the screen.
  void apply();
  // --- UiSystem: whether apply() has work (a new screen size or scale, or the object was moved).
  bool needsApply(std::uint64_t generation) const;

  void awake() override { apply(); }
  void onEnable() override;
  void onDisable() override;
  void onTransformParentChanged() override;

  static void describe(TypeBuilder& t);

 private:
  void changed();

  int sortingOrder_ = 0;
  Vec2 referenceResolution_{0, 0};
  float matchWidthOrHeight_ = 0;
  // What the last apply() saw.
  std::uint64_t appliedGeneration_ = 0;
  std::uint64_t appliedStamp_ = 0;
  Vec2 appliedSize_{-1, -1};
};

}  // namespace bp

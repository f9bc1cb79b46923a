#pragma once
// The rectangle of a screen-space UI element, laid out in its parent's rectangle.
//
// The object's Transform stays the truth for position, rotation and scale: its world position is
// the pivot, in pixels from the bottom-left corner of the screen, and its local position is
// relative to the parent's pivot. The anchors (fractions of the parent's rectangle) give the
// reference point the anchored position is measured from, and stretch the size when they differ:
//
//   size          = (anchorMax - anchorMin) * parent size + sizeDelta
//   reference     = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   local pos.xy  = reference + anchoredPosition
//
// When the parent's size changes (a new window size), UiSystem moves the element with its
// reference point, so anchoredPosition stays what it was: an element anchored to the top-right
// corner stays at the top-right.
//
// A root element takes the screen (or, with a Canvas, the canvas size); a parent without a
// RectTransform counts as a zero-sized point at its origin.
//
// Layout is kept, not redone every frame: the size is cached until something it depends on
// changes. The setters below are the only way to change the fields, and each one drops the cached
// sizes of the subtree and asks UiSystem to bring that subtree's positions along; so do a new
// parent, a new active state, a new screen size and a canvas change. Moving, turning or scaling
// the Transform needs no layout: corners and hits read the Transform as it is.

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/passive_ui.h"

namespace bp {

class TypeBuilder;

class RectTransform : public Component, public PassiveUi {
  BP_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Keep the anchored position (the element moves with its new reference point).
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  // Sets sizeDelta so the rectangle gets this size.
  void setSize(Vec2 size);

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);

  // The rectangle's size in its own (unscaled) units.
  Vec2 size() const;
  // The rectangle relative to the pivot: min = -pivot * size, max = (1 - pivot) * size.
  Vec2 rectMin() const { return -pivot_ * size(); }
  Vec2 rectMax() const { return (Vec2(1, 1) - pivot_) * size(); }

  // The four corners in world space (screen pixels): bottom-left, top-left, top-right,
  // bottom-right, with scale and rotation of the element and its parents applied.
  std::array<Vec3, 4> worldCorners() const;
  // A point of the local rectangle (0,0 = bottom-left, 1,1 = top-right) in world space.
  Vec3 worldPointOf(Vec2 fraction) const;
  // Whether a screen point lies inside the (possibly turned) rectangle; edges count as inside.
  bool contains(Vec2 screenPoint) const;

  // The parent's size (the screen or canvas size for a root).
  Vec2 parentSize() const;

  // --- UiSystem ---
  // Follows a change of the reference point (the parent resized).
  void syncLayout();
  // Drops the cached sizes of this element and of the elements below whose sizes follow it
  // (`always`: even where this one had none cached, as when it has just appeared) and has the
  // subtree's positions brought along at the next layout.
  void layoutChanged(bool always = false);
  // Whether UiSystem has this element's subtree waiting to be brought along.
  bool queued() const { return queued_; }
  void setQueued(bool on) { queued_ = on; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTransformParentChanged() override;
  static void describe(TypeBuilder& t);

 private:
  Vec2 reference() const;
  Vec2 reference(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) const;
  void dropCachedSize(bool always);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{0, 0};  // as loaded; applied at awake
  Vec2 lastReference_{0, 0};
  bool placed_ = false;
  bool queued_ = false;
  // The size as last computed, valid while sizeGeneration_ is UiSystem's current generation.
  mutable Vec2 size_{0, 0};
  mutable std::uint64_t sizeGeneration_ = 0;
};

}  // namespace bp

#pragma once
// What the UI draws: a coloured, optionally textured rectangle (Image) or a text label (Text).
// A graphic with raycastTarget set is what pointer events hit; the event goes to the nearest
// object, from the hit one up through its parents, that has a component other than the UI's own
// layout and drawing components (see PassiveUi).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/passive_ui.h"

namespace bp {

class Overlay;
class RectTransform;
class TypeBuilder;

class Graphic : public Component, public PassiveUi {
 public:
  static constexpr std::string_view kTypeName = "Graphic";

  Color color = Color::white();
  bool raycastTarget = true;

  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }

  // The colour drawn: color times the state tint of a button (pressed, disabled) and the fade
  // of a toggle's checkmark.
  Color drawColor() const;
  void setStateTint(const Color& c) { stateTint_ = c; }
  void setFadeAlpha(float a) { fadeAlpha_ = a; }

  RectTransform* rectTransform() const;

  // --- UiSystem ---
  virtual void draw(Overlay& out) = 0;

  // UiSystem keeps the list of what it draws and hits; these tell it the list changed. Final, so
  // that no kind of graphic can leave the list stale.
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;
  void onTransformParentChanged() final;

  static void describe(TypeBuilder& t);

 private:
  Color stateTint_ = Color::white();
  float fadeAlpha_ = 1;
};

}  // namespace bp

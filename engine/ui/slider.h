#pragma once
// A slider: a value between minValue and maxValue, always clamped (and rounded with
// wholeNumbers). Pressing or dragging on it sets the value from where the pointer is along its
// rectangle. Every change calls the onValueChanged bindings (an operation taking a float without
// a fixed "arg" gets the new value) and the run-time listeners. The fill rectangle stretches to
// the value and the handle sits at it.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/field_codec.h"
#include "engine/ui/selectable.h"

namespace bp {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
  static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                         "TopToBottom"};
};

class Slider : public Selectable {
  BP_COMPONENT(Slider)
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<OpBinding> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  void addOnValueChanged(std::function<void(float)> l) { listeners_.push_back(std::move(l)); }

  void awake() override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  static void describe(TypeBuilder& t);

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 p);
  void updateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace bp

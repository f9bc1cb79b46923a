#pragma once
// A light. Directional lights shine along their object's +Z (the first enabled one with shadows
// is the sun and casts the shadow map from quality level 3 up); point and spot lights fall off to
// nothing at `range`. Switching the component (or its object) off switches the light off.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace bp {

class TypeBuilder;

enum class LightType { Directional, Point, Spot };
template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
};

class Light : public Component {
  BP_COMPONENT(Light)
 public:
  LightType type = LightType::Point;  // "lightType" in scene files ("type" names the component)
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // metres (point and spot)
  float spotAngle = 30;  // full cone angle, degrees (spot)
  bool shadows = false;  // directional: casts the sun's shadow
  float shadowStrength = 0.8f;

  static void describe(TypeBuilder& t);
};

}  // namespace bp

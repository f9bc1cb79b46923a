#pragma once
// A flare sprite that faces the camera while seen and, within FadeDist, widens with distance:
// Positive scales the starting width by distance, Negative adds to it. Only the width changes.

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

enum class FlareType { Negative = 0, Positive = 1 };

namespace bp {
template <>
struct EnumNames<FlareType> {
  static constexpr std::array<std::string_view, 2> names{"Negative", "Positive"};
};
}  // namespace bp

class SimpleFlare : public bp::Component {
  BP_COMPONENT(SimpleFlare)
 public:
  FlareType flareType = FlareType::Negative;
  float multiplier = 3;
  float FadeDist = 100;
  bool canCompute = false;
  bool canFade = false;
  float Dist = 0;
  bp::Ref<bp::SceneObject> cam;     // the main camera's object unless set
  bp::Ref<bp::SceneObject> target;  // this object unless set
  bp::Vec3 temp{1, 1, 1};           // the target's starting local scale
  bool positive = false;

  void start() override;
  void update() override;
  void onBecameVisible() override { canCompute = true; }
  void onBecameInvisible() override { canCompute = false; }
  // The width for the current distance.
  float width() const;

  static void describe(bp::TypeBuilder& t) {
    t.field("flareType", &SimpleFlare::flareType)
        .field("multiplier", &SimpleFlare::multiplier)
        .field("FadeDist", &SimpleFlare::FadeDist)
        .field("cam", &SimpleFlare::cam)
        .field("target", &SimpleFlare::target);
  }
};

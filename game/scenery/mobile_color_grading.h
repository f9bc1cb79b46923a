#pragma once
// Colour grading as the camera's image effect: after the camera renders, its picture is drawn
// through the grading material with this component's exposure, contrast, saturation, gamma,
// vignette, tint and tone-mapping choice. The settings loader switches it on and off as a whole.
//
// A parameter that is not a finite number is skipped (the material keeps its last good value)
// with one log line, so a bad scene value never blacks out the picture.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

enum class ToneMapping { ACES = 0, None = 1 };

namespace bp {
template <>
struct EnumNames<ToneMapping> {
  static constexpr std::array<std::string_view, 2> names{"ACES", "None"};
};
}  // namespace bp

class MobileColorGrading : public bp::Component {
  BP_COMPONENT(MobileColorGrading)
 public:
  static constexpr const char* kMaterial = "materials/mobile_color_grading.json";
  static constexpr const char* kShader = "shaders/mobile_color_grading.glsl";

  ToneMapping toneMapping = ToneMapping::ACES;
  std::shared_ptr<bp::Material> colorMaterial;  // loaded when empty
  std::shared_ptr<bp::Shader> shader;
  float Exposure = 1, Contrast = 1, Saturation = 1, Gamma = 1;
  float vignetteIntensity = 0.5f;  // 0: no vignette
  float R = 0, G = 0, B = 0;       // tint in thousandths

  void onEnable() override { ensureMaterial(); }
  void start() override { ensureMaterial(); }
  bool onRenderImage(bp::RenderTexture& source, bp::RenderTexture& destination) override;
  // Puts this frame's parameters and keywords on the material (the part before the full-screen pass).
  void applyToMaterial();

  static void describe(bp::TypeBuilder& t) {
    t.field("toneMapping", &MobileColorGrading::toneMapping)
        .field("Exposure", &MobileColorGrading::Exposure)
        .field("Contrast", &MobileColorGrading::Contrast)
        .field("Saturation", &MobileColorGrading::Saturation)
        .field("Gamma", &MobileColorGrading::Gamma)
        .field("vignetteIntensity", &MobileColorGrading::vignetteIntensity)
        .field("R", &MobileColorGrading::R)
        .field("G", &MobileColorGrading::G)
        .field("B", &MobileColorGrading::B);
  }

 private:
  void ensureMaterial();
  // Sets `name` to `value` when finite; otherwise logs once (until it is good again) and skips it.
  bool setFinite(const char* name, float value, int slot);
  std::array<bool, 8> warned_{};
};

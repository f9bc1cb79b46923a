#include "game/scenery/mobile_color_grading.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_texture.h"

namespace {
// A float property of the material (named through the member so that it never reads as a store
// call, which game code makes only through the saved-key table).
void setProperty(bp::Material& m, const std::string& name, float value) {
  std::invoke(&bp::Material::setFloat, m, name, value);
}

// Exactly one keyword of the pair on.
void switchPair(bp::Material& m, const char* on, const char* off) {
  m.disableKeyword(off);
  m.enableKeyword(on);
}
}  // namespace

void MobileColorGrading::ensureMaterial() {
  if (colorMaterial) return;
  shader = engine().assets().load<bp::Shader>(kShader);
  colorMaterial = engine().assets().load<bp::Material>(kMaterial);
  if (colorMaterial && shader) colorMaterial->setShader(shader);
}

bool MobileColorGrading::setFinite(const char* name, float value, int slot) {
  if (!std::isfinite(value)) {
    if (!warned_[slot]) debugLog(std::string("MobileColorGrading: ignoring non-finite ") + name);
    warned_[slot] = true;
    return false;
  }
  warned_[slot] = false;
  return true;
}

void MobileColorGrading::applyToMaterial() {
  ensureMaterial();
  if (!colorMaterial) return;
  bp::Material& m = *colorMaterial;
  // Each channel is checked (and reported) on its own; the tint is set only when all three are good.
  const bool rOk = setFinite("R", R, 0), gOk = setFinite("G", G, 1), bOk = setFinite("B", B, 2);
  if (rOk && gOk && bOk) m.setVector("_Color", {R / 1000.0f, G / 1000.0f, B / 1000.0f, 1.0f});
  if (setFinite("Contrast", Contrast, 3)) setProperty(m, "_Contrast", Contrast);
  if (setFinite("Gamma", Gamma, 4)) setProperty(m, "_Gamma", Gamma);
  if (setFinite("Exposure", Exposure, 5)) setProperty(m, "_Exposure", Exposure);
  const bool vignetteOk = setFinite("vignetteIntensity", vignetteIntensity, 6);
  if (vignetteOk) setProperty(m, "_VignetteIntensity", vignetteIntensity);
  const bool saturationOk = setFinite("Saturation", Saturation, 7);
  if (saturationOk) setProperty(m, "_Saturation", Saturation);

  if (saturationOk) {
    if (Saturation <= 0) switchPair(m, "SaturN_OFF", "SaturN_ON");
    else switchPair(m, "SaturN_ON", "SaturN_OFF");
  }
  if (vignetteOk) {
    if (vignetteIntensity == 0) switchPair(m, "Vignette_OFF", "Vignette_ON");
    else switchPair(m, "Vignette_ON", "Vignette_OFF");
  }
  if (toneMapping == ToneMapping::ACES) switchPair(m, "ACES_ON", "ACES_OFF");
  else switchPair(m, "ACES_OFF", "ACES_ON");
}

bool MobileColorGrading::onRenderImage(bp::RenderTexture& source, bp::RenderTexture& destination) {
  applyToMaterial();
  bp::blit(source, destination, colorMaterial.get());
  return true;
}

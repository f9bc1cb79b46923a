/*
 * Ties each light setting to the key it is described by; a renamed key no longer matches data
 * saved under the old one.
 */
#include "engine/render/light.h"

#include "engine/core/type_registry.h"

namespace bp {

void Light::describe(TypeBuilder& t) {
  t.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);
}

}  // namespace bp

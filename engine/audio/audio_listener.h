#pragma once
// Where 3D sound is heard from (usually on the main camera). The first active one counts.

#include "engine/core/component.h"

namespace bp {

class TypeBuilder;

class AudioListener : public Component {
  BP_COMPONENT(AudioListener)
 public:
  static void describe(TypeBuilder&) {}
};

}  // namespace bp

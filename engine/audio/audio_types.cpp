/*
 * Adds the two audio components to the type registry and hooks the clip loader into the assets.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace bp {

void registerAudioTypes(TypeRegistry& types, Assets& assets) {
  types.add<AudioSource>();
  types.add<AudioListener>();
  registerClipLoader(assets);
}

}  // namespace bp

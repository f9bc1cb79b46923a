#pragma once
// Registers AudioSource and AudioListener for scene files, and the clip loader.

namespace bp {
class TypeRegistry;
class Assets;
void registerAudioTypes(TypeRegistry& types, Assets& assets);
}  // namespace bp

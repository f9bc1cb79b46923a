#pragma once
// A shader asset ("shaders/standard.glsl"): one GLSL ES 3.00 file holding both stages, each inside
// `#ifdef VERTEX` / `#ifdef FRAGMENT`. The renderer prepends the version line, the stage and a
// `#define` for each enabled keyword, so each keyword set is its own compiled variant.
//
// Directives read from the file (one per line):
//   #pragma multi_compile A B ...   keywords this shader reacts to (others are ignored)
//   #pragma queue transparent       drawn after opaque objects, back to front (default: opaque)
//   #pragma blend alpha|additive    blending (default: none)
//   #pragma zwrite off              no depth writes;  #pragma cull off  both sides drawn
//
// A missing or unreadable file gives the magenta fallback shader and a log line; so does a
// shader that fails to compile (when the renderer first uses it).

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bp {

class Assets;

enum class BlendMode { Opaque, Alpha, Additive };

struct Shader {
  std::string name;
  std::string source;                 // the file, with the directives blanked out
  std::set<std::string> keywords;     // declared by multi_compile
  bool transparent = false;
  BlendMode blend = BlendMode::Opaque;
  bool zWrite = true;
  bool cull = true;
  bool fallback = false;

  // Parses a shader file's text; `error` is set (and nullptr returned) for a bad directive.
  static std::shared_ptr<Shader> parse(const std::string& name, const std::string& text, std::string& error);
  // The magenta stand-in.
  static std::shared_ptr<Shader> magenta();
};

// The standard lit shader, used by materials that name none.
inline constexpr const char* kStandardShader = "shaders/standard.glsl";

void registerShaderAssets(Assets& assets);

}  // namespace bp

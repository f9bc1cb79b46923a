/*
 * Turns shader text into source with its directive lines emptied, plus the keywords and render
 * state those lines asked for. The asset loader reads the text through Assets and hands it to the
 * parser. If either step fails, it logs the error and returns a copy of the magenta shader under
 * the requested name, so callers get a shader object rather than null.
 */
#include "engine/render/shader.h"

#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace bp {

namespace {

constexpr size_t kMaxShaderBytes = 256 * 1024;

constexpr const char* kMagentaSource = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Splits on whitespace, so indentation is ignored and a blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

std::shared_ptr<Shader> Shader::parse(const std::string& name, const std::string& text, std::string& error) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const auto w = words(line);
    if (w.size() >= 2 && w[0] == "#pragma") {
      const std::string& what = w[1];
      // A missing argument becomes an empty string, which the checks below reject; multi_compile
      // does not use it and may list nothing.
      const std::string arg = w.size() > 2 ? w[2] : "";
      bool ok = true;
      if (what == "multi_compile") {
        // Underscore entries name no keyword: `multi_compile _ FOG` adds just FOG.
        for (size_t i = 2; i < w.size(); ++i)
          if (w[i] != "_" && w[i] != "__") s->keywords.insert(w[i]);
      } else if (what == "queue") {
        ok = arg == "transparent" || arg == "opaque";
        s->transparent = arg == "transparent";
      } else if (what == "blend") {
        ok = arg == "alpha" || arg == "additive" || arg == "off";
        s->blend = arg == "alpha" ? BlendMode::Alpha : arg == "additive" ? BlendMode::Additive : BlendMode::Opaque;
      } else if (what == "zwrite") {
        ok = arg == "on" || arg == "off";
        s->zWrite = arg != "off";
      } else if (what == "cull") {
        ok = arg == "on" || arg == "off" || arg == "back";
        s->cull = arg != "off";
      } else {
        ok = false;
      }
      if (!ok) {
        error = name + ":" + std::to_string(lineNo) + ": unknown directive '" + line + "'";
        return nullptr;
      }
      line.clear();  // keep line numbers for the compiler's messages
    }
    s->source += line;
    s->source += '\n';
  }
  // A plain text search, run after the directives are blanked, so words inside those do not count.
  if (s->source.find("VERTEX") == std::string::npos || s->source.find("FRAGMENT") == std::string::npos) {
    error = name + ": needs an #ifdef VERTEX and an #ifdef FRAGMENT section";
    return nullptr;
  }
  return s;
}

std::shared_ptr<Shader> Shader::magenta() {
  // Built on the first call and shared by later callers.
  static const std::shared_ptr<Shader> shader = [] {
    std::string err;
    auto s = parse("magenta", kMagentaSource, err);
    s->fallback = true;
    return s;
  }();
  return shader;
}

void registerShaderAssets(Assets& assets) {
  assets.setLoader<Shader>([](const std::string& name, Assets& a, std::string&) {
    std::string error;
    if (auto text = a.readText(name, kMaxShaderBytes, &error))
      if (auto s = Shader::parse(name, *text, error)) return s;
    a.log().write("shader '" + name + "' cannot be loaded (" + error + "); drawing magenta");
    // A copy, because renaming the shared magenta shader would change it for its other users.
    auto s = std::make_shared<Shader>(*Shader::magenta());
    s->name = name;
    return s;
  });
}

}  // namespace bp

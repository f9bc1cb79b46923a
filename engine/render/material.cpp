/*
 * Keeps a material's properties by name and builds materials from JSON files. "_Color" and
 * "_MainTex" go to members of their own, other names to maps, with colours and vectors sharing one
 * map. parseMaterial loads the shader first, then applies the keys one at a time and gives up on
 * the first that is unknown or of the wrong type. The loader set up by registerMaterialAssets
 * turns such a failure into a log line and a magenta material, so it does not return null.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"

namespace bp {

namespace {
constexpr size_t kMaxMaterialBytes = 64 * 1024;

// Takes an array of exactly n numbers. `out` must have room for n and may be partly written when
// this fails.
bool vec(const nlohmann::json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

// Under any other name the colour is stored as a vector, so getVector reads it back and a later
// setVector of that name replaces it.
void Material::setColor(const std::string& n, const Color& c) {
  if (n == "_Color") color_ = c;
  else vectors_[n] = c.vec();
}
Color Material::getColor(const std::string& n) const {
  if (n == "_Color") return color_;
  auto it = vectors_.find(n);
  // White leaves what it multiplies unchanged; getVector gives zero for the same missing name.
  return it == vectors_.end() ? Color::white() : Color(it->second.x, it->second.y, it->second.z, it->second.w);
}
void Material::setVector(const std::string& n, const Vec4& v) {
  if (n == "_Color") color_ = Color(v.x, v.y, v.z, v.w);
  else vectors_[n] = v;
}
Vec4 Material::getVector(const std::string& n) const {
  if (n == "_Color") return color_.vec();
  auto it = vectors_.find(n);
  return it == vectors_.end() ? Vec4(0) : it->second;
}
void Material::setFloat(const std::string& n, float v) { floats_[n] = v; }
float Material::getFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
void Material::setTexture(const std::string& n, std::shared_ptr<Texture> t) {
  if (n == "_MainTex") mainTexture_ = std::move(t);
  else textures_[n] = std::move(t);
}
std::shared_ptr<Texture> Material::getTexture(const std::string& n) const {
  if (n == "_MainTex") return mainTexture_;
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}
// The two main names count as present even when no main texture is set.
bool Material::hasProperty(const std::string& n) const {
  return n == "_Color" || n == "_MainTex" || vectors_.count(n) || floats_.count(n) || textures_.count(n);
}

// Each call makes a new object, so a caller can rename its own without touching others.
std::shared_ptr<Material> Material::magenta() {
  auto m = std::make_shared<Material>(Shader::magenta());
  m->name = "magenta";
  m->fallback = true;
  return m;
}

std::shared_ptr<Material> parseMaterial(const std::string& name, const std::string& text, Assets& assets,
                                        std::string& error) {
  // With exceptions off, bad JSON comes back as a discarded value.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = name + ": not a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = name;
  auto fail = [&](const std::string& what) {
    error = name + ": " + what;
    return nullptr;
  };
  const std::string shaderName = doc.value("shader", std::string(kStandardShader));
  m->setShader(assets.load<Shader>(shaderName, &error));
  if (!m->shader()) return nullptr;
  // nlohmann::json walks an object in key order, not file order. So "color" is applied before
  // "colors", and a "_Color" in "colors" wins over it; "vectors" comes later still and wins over
  // both.
  for (auto& [key, v] : doc.items()) {
    float f[4] = {0, 0, 0, 0};
    Color c;
    if (key == "shader") {
      continue;
    } else if (key == "color") {
      if (!parseColor(v, c)) return fail("color: expected \"#RRGGBB\" or [r, g, b, a]");
      m->setColor(c);
    } else if (key == "texture") {
      if (!v.is_string()) return fail("texture: expected a texture name");
      m->setMainTexture(assets.load<Texture>(v.get<std::string>()));
    } else if (key == "textureOffset" || key == "textureScale") {
      if (!vec(v, f, 2)) return fail(key + ": expected [x, y]");
      if (key == "textureOffset") m->setMainTextureOffset({f[0], f[1]});
      else m->setMainTextureScale({f[0], f[1]});
    } else if (key == "transparent" || key == "doubleSided") {
      if (!v.is_boolean()) return fail(key + ": expected true or false");
      (key == "transparent" ? m->transparent : m->doubleSided) = v.get<bool>();
    } else if (key == "keywords") {
      if (!v.is_array()) return fail("keywords: expected a list of names");
      for (auto& k : v) {
        if (!k.is_string()) return fail("keywords: expected a list of names");
        m->enableKeyword(k.get<std::string>());
      }
    } else if (key == "colors" || key == "floats" || key == "vectors" || key == "textures") {
      if (!v.is_object()) return fail(key + ": expected an object of named values");
      for (auto& [pn, pv] : v.items()) {
        if (key == "colors") {
          if (!parseColor(pv, c)) return fail("colors." + pn + ": expected a colour");
          m->setColor(pn, c);
        } else if (key == "floats") {
          if (!pv.is_number()) return fail("floats." + pn + ": expected a number");
          m->setFloat(pn, pv.get<float>());
        } else if (key == "vectors") {
          if (!vec(pv, f, 4)) return fail("vectors." + pn + ": expected [x, y, z, w]");
          m->setVector(pn, {f[0], f[1], f[2], f[3]});
        } else {
          if (!pv.is_string()) return fail("textures." + pn + ": expected a texture name");
          m->setTexture(pn, assets.load<Texture>(pv.get<std::string>()));
        }
      }
    } else {
      // A misspelt key fails the file instead of being ignored.
      return fail("unknown key '" + key + "'");
    }
  }
  return m;
}

void registerMaterialAssets(Assets& assets) {
  // The loader's own error parameter stays unused: the reason goes to the log, whether it came
  // from readText or parseMaterial.
  assets.setLoader<Material>([](const std::string& name, Assets& a, std::string&) {
    std::string error;
    if (auto text = a.readText(name, kMaxMaterialBytes, &error))
      if (auto m = parseMaterial(name, *text, a, error)) return m;
    a.log().write("material '" + name + "' cannot be loaded (" + error + "); drawing magenta");
    auto m = Material::magenta();
    // Takes the requested name in place of "magenta"; `fallback` still tells it apart.
    m->name = name;
    return m;
  });
}

}  // namespace bp

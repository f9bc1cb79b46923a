#pragma once
// A material: a shader, its keywords and its properties. The properties are uniforms of the same
// name in the shader: colours and vectors are vec4, floats are float, textures are sampler2D.
// "_Color" is the main colour and "_MainTex" the main texture (with its offset and scale in
// "_MainTex_ST" as scale.xy, offset.zw).
//
// Material assets are JSON files ("materials/red.json"):
//   {"shader": "shaders/standard.glsl", "color": "#FF0000", "texture": "textures/grid.png",
//    "textureOffset": [0, 0], "textureScale": [1, 1], "keywords": ["FOG_ON"],
//    "colors": {"_TintColor": [1, 1, 1, 0.5]}, "floats": {"_Gloss": 0.2},
//    "vectors": {"_Wind": [1, 0, 0, 0]}, "textures": {"_Detail": "textures/noise.png"},
//    "transparent": false, "doubleSided": false}
// A missing or broken file gives the magenta fallback material and a log line.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace bp {

class Assets;

class Material {
 public:
  Material() = default;
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }

  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  Vec2 mainTextureOffset() const { return offset_; }
  void setMainTextureOffset(Vec2 o) { offset_ = o; }
  Vec2 mainTextureScale() const { return scale_; }
  void setMainTextureScale(Vec2 s) { scale_ = s; }

  // Named properties; "_Color" and "_MainTex" are the main colour and texture.
  void setColor(const std::string& name, const Color& c);
  Color getColor(const std::string& name) const;  // white when unset
  void setVector(const std::string& name, const Vec4& v);
  Vec4 getVector(const std::string& name) const;  // zero when unset
  void setFloat(const std::string& name, float v);
  float getFloat(const std::string& name) const;  // 0 when unset
  void setTexture(const std::string& name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> getTexture(const std::string& name) const;
  bool hasProperty(const std::string& name) const;

  void enableKeyword(const std::string& k) { keywords_.insert(k); }
  void disableKeyword(const std::string& k) { keywords_.erase(k); }
  bool isKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  const std::set<std::string>& keywords() const { return keywords_; }

  // What the renderer walks when it sets uniforms.
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }  // colours and vectors
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

  bool fallback = false;  // the magenta stand-in
  // Drawn after opaque objects, alpha-blended, without depth writes, whatever the shader says
  // (glass). Both sides drawn (thin sheets, leaves of glass).
  bool transparent = false;
  bool doubleSided = false;

  static std::shared_ptr<Material> magenta();

 private:
  std::shared_ptr<Shader> shader_;
  Color color_ = Color::white();
  std::shared_ptr<Texture> mainTexture_;
  Vec2 offset_{0, 0};
  Vec2 scale_{1, 1};
  std::map<std::string, Vec4> vectors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> keywords_;
};

// Builds a material from a material file's JSON; nullptr with `error` set when it is malformed.
std::shared_ptr<Material> parseMaterial(const std::string& name, const std::string& text, Assets& assets,
                                        std::string& error);
void registerMaterialAssets(Assets& assets);

}  // namespace bp

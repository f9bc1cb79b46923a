#pragma once
// The scene's look: its sky material (drawn behind everything by cameras that clear to the sky)
// and ambient light. One per scene; the sky can be swapped at run time.

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace bp {

class TypeBuilder;
class Engine;

class RenderSettings : public Component {
  BP_COMPONENT(RenderSettings)
 public:
  Color ambientLight{0.35f, 0.38f, 0.45f, 1};

  Material* skybox() const { return skybox_.get(); }
  void setSkybox(std::shared_ptr<Material> m) { skybox_.ptr = std::move(m); }

  // The first enabled one in the active scene, or nullptr.
  static RenderSettings* of(Engine& engine);
  static void describe(TypeBuilder& t);

 private:
  AssetRef<Material> skybox_;
};

}  // namespace bp

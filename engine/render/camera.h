#pragma once
// A camera: renders the scene from its object's pose. Cameras render in order of `depth`
// (lowest first) into the normalised viewport `rect`, each clearing as `clearFlags` says: the
// scene's sky (RenderSettings), a solid colour, depth only, or nothing. The projection follows
// the engine's left-handed space: the camera looks along its object's +Z with +Y up.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace bp {

class TypeBuilder;
class Engine;

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClear> {
  static constexpr std::array<std::string_view, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
  BP_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float aspect = 0;  // width / height; 0: that of the viewport
  float depth = 0;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height in 0..1 from the bottom-left
  // The picture reversed left to right, as in a mirror (a reversing camera shows the driver's
  // left on the left). The projection carries it, so worldToViewportPoint agrees with the picture.
  bool mirrored = false;

  // The aspect ratio used for a viewport of `pixelW` x `pixelH`.
  float aspectFor(int pixelW, int pixelH) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspectRatio) const;
  // (0,0) bottom-left to (1,1) top-right; z is the distance in front of the camera.
  Vec3 worldToViewportPoint(const Vec3& world, float aspectRatio) const;

  // The enabled camera on the first active object tagged "MainCamera", or nullptr.
  static Camera* main(Engine& engine);

  static void describe(TypeBuilder& t);
};

}  // namespace bp

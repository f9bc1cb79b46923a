/*
 * Turns a camera's settings and its object's pose into matrices, and projects world points through
 * them. The view matrix is rebuilt from the transform on each call, so it follows the object
 * without any update step. worldToViewportPoint chains both matrices, so it agrees with the
 * picture only when given the aspect ratio the picture is drawn with.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace bp {

float Camera::aspectFor(int pixelW, int pixelH) const {
  if (aspect > 0) return aspect;
  return pixelH > 0 ? static_cast<float>(pixelW) / static_cast<float>(pixelH) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
  const Mat4 p = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
  // Scaling on the left negates clip x after the projection, which also reverses the winding of
  // triangles on screen.
  return mirrored ? glm::scale(Mat4(1), Vec3(-1, 1, 1)) * p : p;
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspectRatio) const {
  const Vec4 v = viewMatrix() * Vec4(world, 1);
  const Vec4 c = projectionMatrix(aspectRatio) * v;
  // w equals the view depth here, so 0 is a point in the camera's own plane; behind it, z comes
  // out negative.
  if (c.w == 0) return {0, 0, 0};
  return {c.x / c.w * 0.5f + 0.5f, c.y / c.w * 0.5f + 0.5f, v.z};
}

Camera* Camera::main(Engine& engine) {
  for (SceneObject* o : engine.findAllWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

void Camera::describe(TypeBuilder& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("aspect", &Camera::aspect)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("rect", &Camera::rect)
      .field("mirrored", &Camera::mirrored);
}

}  // namespace bp
